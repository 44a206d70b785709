// The text model under the widget: the piece index under edits, the row
// counts and the undo history.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "widgets/text_chars.hpp"
#include "widgets/text_edit/piece_index.hpp"
#include "widgets/text_edit/row_tree.hpp"
#include "widgets/text_edit/undo_history.hpp"

namespace tl::app::widgets {
namespace {

// Every invariant of the index, checked against the text.
void expect_consistent(const PieceIndex& index, const std::string& text) {
    // ASSERT rather than EXPECT, because the loops below index into text by piece offsets and
    // would read past its end if the sizes differed.
    ASSERT_EQ(index.text_size(), text.size());
    // Even the empty text has one piece, starting at 0.
    ASSERT_GE(index.size(), 1u);
    EXPECT_EQ(index.start(0), 0u);
    // One line more than there are line feeds: "a\nb\n\nc" has three feeds and four lines.
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(index.line_count(), lines);
    std::size_t hard = 0;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::size_t start = index.start(i);
        if (i > 0) {
            // Starts strictly increase, so no two pieces share a start.
            ASSERT_LT(index.start(i - 1), start);
        }
        // A piece is soft when it begins mid-line, its previous byte not a line feed; offset 0
        // always counts as a line start.
        const bool soft = start > 0 && text[start - 1] != '\n';
        EXPECT_EQ(index.soft(i), soft) << i;
        hard += soft ? 0 : 1;
        // The content of a piece, up to content_end, is bounded by kMaxPiece bytes.
        EXPECT_LE(index.content_end(i) - start, PieceIndex::kMaxPiece) << i;
        // Every start must be a fixed point of floor_boundary, the same function the edit test
        // uses to choose positions.
        EXPECT_EQ(floor_boundary(text, start), start) << i;
        // No line feed inside a piece's content.
        EXPECT_EQ(text.substr(start, index.content_end(i) - start).find('\n'), std::string::npos) << i;
    }
    // Hard pieces equal lines, so each line has exactly one hard piece, its first.
    EXPECT_EQ(hard, lines);
    // Every line start is a piece start.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        // piece_at maps a byte offset to the piece holding it; the byte after each feed must open
        // a piece.
        EXPECT_EQ(index.start(index.piece_at(at + 1)), at + 1);
    }
}

TEST(PieceIndex, BuildCutsLongLinesAndKeepsLinesWhole) {
    struct Case {
        std::string text;
        std::size_t pieces;
    };
    // "a\n" gives two pieces, the line and the empty line after the feed; in the last case the
    // 9000-byte line is cut once near 4096 and its 4904-byte rest stays whole, so 1 + 2 + 1 = 4.
    const std::vector<Case> cases = {
        {"", 1},
        {"a", 1},
        {"a\n", 2},
        {"a\nb\n\nc", 4},
        {std::string(20000, 'x'), 4},  // cut near every 4096 bytes, the rest up to 8192 in one piece
        {std::string(3000, 'x') + "\n" + std::string(9000, ',') + "\n", 4},
    };
    for (const Case& c : cases) {
        PieceIndex index;
        index.build(c.text);
        EXPECT_EQ(index.size(), c.pieces) << c.text.size();
        expect_consistent(index, c.text);
    }
}

TEST(PieceIndex, EditsKeepTheIndexConsistent) {
    // Random edits of a text with short and very long lines, multi-byte
    // characters and line feeds; after each, the incrementally updated
    // index must satisfy every invariant.
    std::mt19937 random(7);
    const std::vector<std::string> inserts = {
        "x", "\n", "中", "😀", "ab\ncd", std::string(5000, 'y'), "{\"k\": 1},", std::string(9000, 'z') + "\n"};
    std::string text = std::string(30000, 'q') + "\nshort\n" + std::string(12000, ',') + "\n";
    PieceIndex index;
    index.build(text);
    for (int step = 0; step < 400; ++step) {
        // Positions are taken through floor_boundary so no edit starts inside a character.
        const std::size_t pos = floor_boundary(text, random() % (text.size() + 1));
        std::size_t len = 0;
        if (random() % 2 == 0 && pos < text.size()) {
            // On every 50th step, step 0 included, a deletion may reach 20000 bytes, otherwise
            // under 20, and never past the end of the text.
            const std::size_t want = std::min<std::size_t>(text.size() - pos, random() % (step % 50 == 0 ? 20000 : 20));
            // The end is floored too, so the removed range covers whole characters.
            len = floor_boundary(text, pos + want) - pos;
        }
        // One step in three inserts nothing: a pure deletion, or no change when len is also 0.
        const std::string inserted = random() % 3 == 0 ? std::string() : inserts[random() % inserts.size()];
        text.replace(pos, len, inserted);
        // The text is changed first; apply_edit takes the new text with the old range length and
        // the inserted byte count.
        index.apply_edit(text, pos, len, inserted.size());
        expect_consistent(index, text);
        // HasFailure also sees EXPECT failures inside the helper; stopping here keeps the log at
        // the first broken step.
        if (HasFailure()) FAIL() << "after step " << step;
        // Keeps the text bounded: past 200000 bytes the front is cut away and the index is rebuilt
        // from scratch.
        if (text.size() > 200000) {
            text.erase(0, floor_boundary(text, 100000));
            index.build(text);
        }
    }
}

TEST(PieceIndex, TypingInALongLineTouchesOnePiece) {
    // 2 MiB with no line feed: a single line split into many soft pieces.
    std::string text(2u << 20, 'a');
    PieceIndex index;
    index.build(text);
    const std::size_t pos = 1u << 20;
    text.insert(pos, "b");
    // Change counts the pieces taken out and put in; one typed byte should rewrite at most two.
    const PieceIndex::Change change = index.apply_edit(text, pos, 0, 1);
    EXPECT_LE(change.old_count, 2u);
    EXPECT_LE(change.new_count, 2u);
}

TEST(RowTree, PrefixAndFindAgreeWithCounting) {
    std::vector<std::uint32_t> counts = {1, 3, 1, 1, 7, 2, 1};
    RowTree tree;
    tree.assign(counts);
    tree.set(2, 4);
    counts[2] = 4;
    // splice(5, 1, {2, 2, 2}) swaps entry 5 for three entries; the vector is changed the same way.
    tree.splice(5, 1, {2, 2, 2});
    counts.erase(counts.begin() + 5);
    counts.insert(counts.begin() + 5, {2, 2, 2});
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // After the edits counts is {1,3,4,1,7,2,2,2,1}: prefix(4) is 9 and rows 9 to 15 map to
        // entry 4.
        EXPECT_EQ(tree.prefix(i), sum);
        for (std::uint32_t r = 0; r < counts[i]; ++r) EXPECT_EQ(tree.find(sum + r), i);
        sum += counts[i];
    }
    EXPECT_EQ(tree.total(), sum);
    // Rows past the total fall into the last entry.
    EXPECT_EQ(tree.find(sum + 10), counts.size() - 1);
}

// A pure insertion step, removed left empty, with caret and anchor after the inserted bytes.
EditStep typed(std::size_t pos, std::string text, EditKind kind = EditKind::Typing) {
    EditStep step;
    step.pos = pos;
    step.inserted = std::move(text);
    step.kind = kind;
    step.caret_after = step.anchor_after = pos + step.inserted.size();
    return step;
}

TEST(UndoHistory, TypingCoalescesIntoWordsAndDeletingIntoRuns) {
    UndoHistory history;
    std::size_t pos = 0;
    for (const char* c : {"h", "i", " ", " ", "y", "o", "u", ",", "\n", "x"}) {
        history.record(typed(pos, c));
        pos += std::string(c).size();
    }
    // "hi  ", "you", ",", "\n", "x"
    EXPECT_EQ(history.undo_size(), 5u);
    // Each undo hands back the newest remaining step, and redo the last one undone.
    EXPECT_EQ(history.undo()->inserted, "x");
    EXPECT_EQ(history.undo()->inserted, "\n");
    EXPECT_EQ(history.undo()->inserted, ",");
    EXPECT_EQ(history.undo()->inserted, "you");
    EXPECT_EQ(history.redo()->inserted, "you");

    UndoHistory deleting;
    // Each backspace removes the byte before the last position, so the run starts at 3 and reads
    // 'a'+3, 'a'+4, 'a'+5: "def".
    for (std::size_t at : {5u, 4u, 3u}) {
        EditStep step;
        step.pos = at;
        step.removed = std::string(1, static_cast<char>('a' + at));
        step.kind = EditKind::Backspace;
        deleting.record(step);
    }
    ASSERT_EQ(deleting.undo_size(), 1u);
    const EditStep* run = deleting.undo();
    EXPECT_EQ(run->pos, 3u);
    EXPECT_EQ(run->removed, "def");

    // A moved caret seals the step.
    UndoHistory sealed;
    sealed.record(typed(0, "a"));
    // After seal the next record starts a new step even where it would have joined the last.
    sealed.seal();
    sealed.record(typed(1, "b"));
    EXPECT_EQ(sealed.undo_size(), 2u);
}

TEST(UndoHistory, MemoryStaysWithinTheBudget) {
    UndoHistory history;
    const std::string big(1u << 20, 'x');
    // Twenty 1 MiB steps, 20 MiB in all; steps are dropped to keep bytes within kByteBudget, yet
    // at least one remains.
    for (int i = 0; i < 20; ++i) history.record(typed(0, big, EditKind::Other));
    EXPECT_LE(history.bytes(), UndoHistory::kByteBudget);
    EXPECT_GE(history.undo_size(), 1u);
    EXPECT_LT(history.undo_size(), 20u);
    // A step above the budget on its own empties the history.
    history.record(typed(0, std::string(UndoHistory::kByteBudget + 1, 'y'), EditKind::Other));
    EXPECT_EQ(history.undo_size(), 0u);
    EXPECT_EQ(history.undo(), nullptr);
}

}  // namespace
}  // namespace tl::app::widgets
