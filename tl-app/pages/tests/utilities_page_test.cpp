// The utilities page: its texts and each button's effect on the shared texts,
// run right after the button is drawn, with a fake clock, time zone and
// clipboard.
#include "page_harness.hpp"
#include "pages/utilities/utilities_page.hpp"
#include "theme/icons.hpp"

namespace tl::app {
namespace {

using theme::Icon;

// The fake clock reads 1,700,000,000 in a zone eight hours east of UTC. The first frame is drawn
// in SetUp, so drawn and the page window already hold the page when a test begins.
class UtilitiesPage : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        app->open_tool(ToolKind::Utilities);
        time.now = 1'700'000'000;
        time.offset = 8 * 3600;
        frame(draw);
    }
    // A button is found through the page window, the section's id and the icon label built from
    // the translated text, so the key must be the one the page itself uses for that label.
    void press(std::string_view section, Icon icon, std::string_view key) {
        click(page_window(), (IdPath(page_window()) / section / theme::icon_label_text(icon, app->texts.tr(key))).id(),
              draw);
    }
    // The utilities texts live on the application, so values written here are read by the page on
    // its next frame, and results are read back from the same place.
    UtilitiesFields& fields() { return app->utilities; }

    FakeSystemTime time;
    Draw draw = [this](AppState& a, widgets::UiContext& ui) { pages::utilities_page_ui(a, ui, time); };
};

TEST_F(UtilitiesPage, SectionsInOrder) {
    const std::string texts[] = {
        "Encoding Tools",
        app->texts.tr("tools.utilities.description"),
        "URL encode / decode",
        theme::icon_label_text(Icon::Encode, "Encode"),
        theme::icon_label_text(Icon::Decode, "Decode"),
        theme::icon_label_text(Icon::Copy, "Copy result"),
        "Base64 encode / decode",
        "Timestamp converter",
        theme::icon_label_text(Icon::Convert, "Convert"),
        theme::icon_label_text(Icon::CurrentTime, "Now"),
        "UUID generator",
        theme::icon_label_text(Icon::Generate, "Generate UUID"),
    };
    // at moves past the end of each match, so the texts must appear in this order without
    // overlapping.
    std::size_t at = 0;
    for (const std::string& text : texts) {
        const std::size_t found = drawn.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " in\n" << drawn;
        at = found + text.size();
    }
    // The count and the copy-all button wait for the first UUIDs.
    EXPECT_FALSE(shows("UUIDs"));
    EXPECT_FALSE(shows("Copy all results"));
}

TEST_F(UtilitiesPage, EachSectionOpensWithAStrongLabel) {
    // Strong text draws each glyph twice, a pixel apart: count such twins.
    const ImDrawList* list = page_window()->DrawList;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    int twins = 0;
    for (int i = 0; i + 7 < list->VtxBuffer.Size; ++i) {
        const ImDrawVert& a = list->VtxBuffer[i];
        const ImDrawVert& b = list->VtxBuffer[i + 4];
        if (a.uv.x == white.x && a.uv.y == white.y) continue;
        if (a.uv.x == b.uv.x && a.uv.y == b.uv.y && a.pos.y == b.pos.y && b.pos.x - a.pos.x == 1.0f) {
            ++twins;
            // Together with the loop's own step this moves eight vertices ahead, so one doubled
            // glyph counts only once.
            i += 7;  // past both quads
        }
    }
    // Equality means the four section titles are the only strong text and each of their non-space
    // bytes is drawn twice.
    std::size_t letters = 0;
    for (std::string_view key : {"desktop.utilities.url", "desktop.utilities.base64", "desktop.utilities.timestamp",
                                 "desktop.utilities.uuid"}) {
        for (char c : app->texts.tr(key)) letters += c != ' ';
    }
    EXPECT_EQ(static_cast<std::size_t>(twins), letters);
}

TEST_F(UtilitiesPage, EachButtonDoesItsJob) {
    fields().url_input = "a b";
    press("tl-utilities-url", Icon::Encode, "actions.encode");
    EXPECT_EQ(fields().url_output, "a%20b");
    // "%FF" does not decode to valid UTF-8. The failure text is written into the output field, and
    // the copy button below copies it as it stands.
    fields().url_input = "%FF";
    press("tl-utilities-url", Icon::Decode, "actions.decode");
    EXPECT_EQ(fields().url_output, "Operation failed: invalid utf-8 sequence of 1 bytes from index 0");
    press("tl-utilities-url", Icon::Copy, "actions.copyResult");
    EXPECT_EQ(clipboard.copied, fields().url_output);

    fields().base64_input = "foo";
    press("tl-utilities-base64", Icon::Encode, "actions.encode");
    EXPECT_EQ(fields().base64_output, "Zm9v");
    // The padded "Zm8=" decodes to the two bytes "fo".
    fields().base64_input = "Zm8=";
    press("tl-utilities-base64", Icon::Decode, "actions.decode");
    EXPECT_EQ(fields().base64_output, "fo");
    press("tl-utilities-base64", Icon::Copy, "actions.copyResult");
    EXPECT_EQ(clipboard.copied, "fo");

    // Now fills the input from the fake clock and empties the output.
    press("tl-utilities-timestamp", Icon::CurrentTime, "actions.currentTime");
    EXPECT_EQ(fields().timestamp_input, "1700000000");
    EXPECT_EQ(fields().timestamp_output, "");
    // Timestamp 0 in the +08:00 zone reads 08:00 local time, and a successful conversion raises no
    // toast.
    fields().timestamp_input = "0";
    press("tl-utilities-timestamp", Icon::Convert, "actions.convert");
    EXPECT_EQ(fields().timestamp_output, "Local time: 1970-01-01T08:00:00+08:00\nUTC time: 1970-01-01T00:00:00Z");
    EXPECT_TRUE(app->toasts.empty());
    // An unparsable input only raises a toast and leaves the earlier output in place.
    fields().timestamp_input = "soon";
    press("tl-utilities-timestamp", Icon::Convert, "actions.convert");
    EXPECT_EQ(last_toast(), "Operation failed: invalid digit found in string");
    EXPECT_EQ(fields().timestamp_output, "Local time: 1970-01-01T08:00:00+08:00\nUTC time: 1970-01-01T00:00:00Z");
}

TEST_F(UtilitiesPage, UuidsAppearWithTheirCountAndCopyAll) {
    press("tl-utilities-uuid", Icon::Generate, "actions.generateUuid");
    ASSERT_EQ(fields().uuids.size(), 5u);
    // The count and the UUIDs appear only on the frame after the click.
    frame(draw);
    EXPECT_TRUE(shows("5 UUIDs"));
    for (const std::string& uuid : fields().uuids) EXPECT_TRUE(shows(uuid)) << uuid;
    // While the fake clipboard fails, copy-all shows no toast.
    clipboard.failure = "no clipboard";
    press("tl-utilities-uuid", Icon::Copy, "actions.copyAllResults");
    EXPECT_TRUE(app->toasts.empty());  // failures pass silently
    clipboard.failure.reset();
    press("tl-utilities-uuid", Icon::Copy, "actions.copyAllResults");
    // Five 36-character UUIDs joined by four one-byte separators, with the first UUID leading.
    EXPECT_EQ(clipboard.copied.size(), 5u * 36u + 4u);
    EXPECT_EQ(clipboard.copied.substr(0, 36), fields().uuids[0]);
}

}  // namespace
}  // namespace tl::app
