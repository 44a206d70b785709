#!/usr/bin/env python3
"""Writes a history database laid out as the program makes it.

Usage: make-history-db.py DATABASE SAMPLE ENTRIES BYTES

ENTRIES entries of BYTES bytes each (cut from SAMPLE, repeated as needed),
stored inline, the tools taking turns; the list index and the page map of a
database made by the program are there, and the write-ahead log is empty.
"""
import sqlite3
import sys
import time

db, sample, entries, size = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(sample, "rb").read()
while len(data) < size:
    data += data
content = data[:size].decode("utf-8", "ignore")
con = sqlite3.connect(db)
con.execute("PRAGMA auto_vacuum = INCREMENTAL")
con.execute("PRAGMA journal_mode = WAL")
con.executescript("""
    CREATE TABLE IF NOT EXISTS history (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        tool TEXT NOT NULL,
        title TEXT NOT NULL,
        content TEXT NOT NULL DEFAULT '',
        blob_path TEXT,
        byte_len INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS history_tool_id ON history(tool, id DESC);
    CREATE INDEX IF NOT EXISTS history_rows ON history(id, tool, title, blob_path, byte_len, created_at);
""")
tools = ["parse", "minify", "json5", "convert"]
now = int(time.time())
with con:
    for i in range(entries):
        con.execute(
            "INSERT INTO history (tool, title, content, blob_path, byte_len, created_at) VALUES (?, ?, ?, NULL, ?, ?)",
            (tools[i % 4], f"entry {i}", content, len(content.encode()), now - entries + i))
con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
con.close()
