// The text cut into pieces: every line starts a piece, and a line longer than
// kMaxPiece bytes is cut into several, so that wrapping and colouring can be
// cached per piece and a keystroke in a megabyte-long line only redoes the
// piece it touched. A piece that does not start a line is "soft".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tl::app::widgets {

class PieceIndex {
public:
    // Long lines are cut near kTargetPiece bytes, after a blank or separator
    // when one is near, so the cut falls where a row would wrap anyway.
    static constexpr std::size_t kTargetPiece = 4096;
    static constexpr std::size_t kMaxPiece = 8192;

    // What an edit did to the pieces: `old_count` pieces from `first` were
    // replaced by `new_count` pieces; those after moved by the size change.
    struct Change {
        std::size_t first = 0;
        std::size_t old_count = 0;
        std::size_t new_count = 0;
    };

    PieceIndex() { build({}); }

    // One scan of the text (memchr for the line feeds).
    void build(std::string_view text);

    // Updates the pieces after bytes [pos, pos + removed) of the text were
    // replaced by `inserted` bytes; `text` is the text after the edit.
    Change apply_edit(std::string_view text, std::size_t pos, std::size_t removed, std::size_t inserted);

    std::size_t size() const { return starts_.size(); }
    std::size_t text_size() const { return text_size_; }
    std::size_t start(std::size_t piece) const { return starts_[piece]; }
    std::size_t end(std::size_t piece) const { return piece + 1 < starts_.size() ? starts_[piece + 1] : text_size_; }
    // The end of the piece without the line feed that closes its line.
    std::size_t content_end(std::size_t piece) const {
        return piece + 1 < starts_.size() && !soft_[piece + 1] ? starts_[piece + 1] - 1 : end(piece);
    }
    bool soft(std::size_t piece) const { return soft_[piece] != 0; }

    // The piece that holds `offset`; an offset on a boundary belongs to the
    // piece that starts there, the text's end to the last piece.
    std::size_t piece_at(std::size_t offset) const;

    std::size_t line_count() const { return starts_.size() - soft_count_; }
    // 1-based line of a piece (linear in the piece number when long lines
    // were cut, constant otherwise).
    std::size_t line_number(std::size_t piece) const;
    std::size_t line_first_piece(std::size_t piece) const;
    std::size_t line_last_piece(std::size_t piece) const;

private:
    // Appends the pieces of text[from, to) to `starts`, the first one
    // starting at `from`; `ends_text`: no piece follows, so a closing line
    // feed opens an empty last line.
    static void split(std::string_view text, std::size_t from, std::size_t to, bool ends_text,
                      std::vector<std::size_t>& starts);

    std::vector<std::size_t> starts_;
    std::vector<unsigned char> soft_;
    std::size_t soft_count_ = 0;
    std::size_t text_size_ = 0;
};

}  // namespace tl::app::widgets
