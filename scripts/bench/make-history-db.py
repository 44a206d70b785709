#!/usr/bin/env python3
"""Writes a history database laid out as the program makes it.

Usage: make-history-db.py DATABASE SAMPLE ENTRIES BYTES [BLOB_DIR]

ENTRIES entries of BYTES bytes each (cut from SAMPLE, repeated as needed),
the tools taking turns; the list index and the page map of a database made
by the program are there, and the write-ahead log is empty. The entries are
stored inline, or with BLOB_DIR as the program stores entries above 262,144
bytes: each in a text file of its own in that folder.
"""
import os
import sqlite3
import sys
import time

db, sample, entries, size = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
blob_dir = sys.argv[5] if len(sys.argv) > 5 else None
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
byte_len = len(content.encode())
if blob_dir:
    os.makedirs(blob_dir, exist_ok=True)
with con:
    for i in range(entries):
        stored, blob = content, None
        if blob_dir and byte_len > 262144:
            # Named as the program names them; process id 1 never exits.
            blob = os.path.join(os.path.abspath(blob_dir), f"{tools[i % 4]}-1-{time.time_ns() + i}.txt")
            with open(blob, "w", encoding="utf-8") as out:
                out.write(content)
            stored = ""
        con.execute(
            "INSERT INTO history (tool, title, content, blob_path, byte_len, created_at) VALUES (?, ?, ?, ?, ?, ?)",
            (tools[i % 4], f"entry {i}", stored, blob, byte_len, now - entries + i))
con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
con.close()
