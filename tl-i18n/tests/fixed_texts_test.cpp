// The interface texts whose wording is settled: every screen, menu and toast
// shows them exactly as written here, so the catalogues must hold them byte for
// byte (full-width punctuation, "…", "·", "→" and the quotes included).
#include <gtest/gtest.h>

#include <string>

#include "log_capture.hpp"
#include "tl/i18n/catalog.hpp"

namespace {

using tl::i18n::Catalog;
using tl::i18n::Locale;

// One settled key with the exact bytes that translate must return in each of the three languages.
struct FixedText {
    // A full dotted key, looked up through translate with no arguments.
    const char* key;
    // The expected text when `current` is ZhCn. Placeholders such as {count} are part of the
    // expected bytes.
    const char* zh_cn;
    // The expected text when `current` is ZhTw. Many rows repeat the zh-CN wording, and those rows
    // would also match through fallback.
    const char* zh_tw;
    // The expected text when `current` is EnUs. Rows such as convert.types.yaml equal the zh-CN
    // text, so a match alone does not prove the en-US catalogue holds them.
    const char* en_us;
};

// clang-format off
const FixedText kFixedTexts[] = {
    {"app.title", "Ordelle", "Ordelle", "Travlo"},
    {"titles.parse", "JSON 解析", "JSON 解析", "JSON Parse"},
    {"titles.minify", "压缩转义", "壓縮轉義", "Compress & Escape"},
    {"titles.editor", "在线编辑器", "線上編輯器", "Online Editor"},
    {"titles.json5", "JSON5 转换", "JSON5 轉換", "JSON5 Converter"},
    {"titles.convert", "格式转换", "格式轉換", "Format Converter"},
    {"titles.diff", "JSON 对比", "JSON 比對", "JSON Diff"},
    {"titles.jsonpath", "JSONPath 查询", "JSONPath 查詢", "JSONPath Query"},
    {"titles.history", "历史记录", "歷史記錄", "History"},
    {"titles.utilities", "编解码工具", "編解碼工具", "Encoding Tools"},
    {"groups.core", "核心工具", "核心工具", "Core tools"},
    {"groups.convert", "格式转换", "格式轉換", "Converters"},
    {"groups.enhance", "增强工具", "增強工具", "Enhanced tools"},
    {"groups.utility", "小工具", "小工具", "Utilities"},
    {"tools.parse.description", "格式化、校验与树形查看 JSON，错误定位到行列", "格式化、驗證與樹狀檢視 JSON，錯誤定位到行列", "Format and validate JSON with line and column errors, tree view and JSONPath copy"},
    {"tools.minify.description", "压缩体积、多语言字符串转义与 Unicode/Base64 编解码", "壓縮體積、多語言字串轉義與 Unicode/Base64 編解碼", "Shrink output, escape strings for languages, and encode Unicode/Base64"},
    {"tools.editor.description", "双栏实时校验与编辑，草稿本地自动保存", "雙欄即時驗證與編輯，草稿於本機自動儲存", "Two-pane live validation with locally saved drafts"},
    {"tools.json5.description", "支持注释、单引号、尾逗号的 JSON5 与标准 JSON 互转", "支援註解、單引號、尾逗號的 JSON5 與標準 JSON 互轉", "Convert between JSON5 and standard JSON, including comments and trailing commas"},
    {"tools.convert.description", "YAML、XML、CSV、TypeScript、Java、Go、JSON Schema 互转", "YAML、XML、CSV、TypeScript、Java、Go、JSON Schema 互轉", "Convert between YAML, XML, CSV, TypeScript, Java, Go and JSON Schema"},
    {"tools.diff.description", "递归比较两份 JSON，高亮新增、删除与修改", "遞迴比較兩份 JSON，標示新增、刪除與修改", "Recursively compare two JSON documents and highlight additions, removals and changes"},
    {"tools.jsonpath.description", "按表达式提取 JSON 节点，支持复制结果", "依運算式擷取 JSON 節點，支援複製結果", "Extract JSON nodes with expressions and copy matched results"},
    {"tools.history.description", "查看最近 100 条本地处理记录并一键恢复", "檢視最近 100 筆本機處理記錄並一鍵還原", "Browse the latest 100 local records and restore any of them"},
    {"tools.utilities.description", "URL、Base64、时间戳与 UUID 小工具", "URL、Base64、時間戳與 UUID 小工具", "URL, Base64, timestamp and UUID helpers computed locally"},
    {"actions.clearAll", "清空全部", "清空全部", "Clear all"},
    {"actions.copyResult", "复制结果", "複製結果", "Copy result"},
    {"actions.copyAllResults", "复制全部结果", "複製全部結果", "Copy all results"},
    {"actions.format", "格式化", "格式化", "Format"},
    {"actions.minify", "压缩", "壓縮", "Minify"},
    {"actions.convert", "转换", "轉換", "Convert"},
    {"actions.compare", "对比", "比對", "Compare"},
    {"actions.query", "查询", "查詢", "Query"},
    {"actions.execute", "执行", "執行", "Run"},
    {"actions.restore", "恢复", "還原", "Restore"},
    {"actions.delete", "删除", "刪除", "Delete"},
    {"actions.close", "关闭", "關閉", "Close"},
    {"actions.encode", "编码", "編碼", "Encode"},
    {"actions.decode", "解码", "解碼", "Decode"},
    {"actions.generateUuid", "生成 UUID", "產生 UUID", "Generate UUID"},
    {"actions.currentTime", "当前时间", "目前時間", "Now"},
    {"actions.previous", "上一条", "上一筆", "Previous"},
    {"actions.next", "下一条", "下一筆", "Next"},
    {"status.processing", "处理中…", "處理中…", "Processing…"},
    {"status.bytesSummary", "原始 {source} · 结果 {result} · 压缩率 {rate}%", "原始 {source} · 結果 {result} · 壓縮率 {rate}%", "Source {source} · Result {result} · Compression {rate}%"},
    {"messages.copied", "已复制到剪贴板", "已複製到剪貼簿", "Copied to clipboard"},
    {"messages.copyFailed", "复制失败，请手动选择文本复制", "複製失敗，請手動選取文字複製", "Copy failed, please select the text manually"},
    {"messages.nothingToCopy", "暂无可复制的结果", "暫無可複製的結果", "Nothing to copy yet"},
    {"layout.searchPlaceholder", "搜索工具，如 yaml、对比", "搜尋工具，例如 yaml、比對", "Search tools, e.g. yaml, diff"},
    {"layout.theme.light", "浅色", "淺色", "Light"},
    {"layout.theme.dark", "深色", "深色", "Dark"},
    {"layout.theme.system", "跟随系统", "跟隨系統", "System"},
    {"desktop.tabs.new", "新建标签", "新增分頁", "New tab"},
    {"desktop.tabs.close", "关闭标签", "關閉分頁", "Close tab"},
    {"desktop.tabs.next", "下一个标签", "下一個分頁", "Next tab"},
    {"desktop.commands.open", "打开", "開啟", "Open"},
    {"desktop.commands.save", "保存", "儲存", "Save"},
    {"desktop.commands.saveAs", "另存为", "另存新檔", "Save as"},
    {"desktop.commands.find", "查找", "尋找", "Find"},
    {"desktop.commands.replace", "替换", "取代", "Replace"},
    {"desktop.commands.zoomIn", "放大字号", "放大字級", "Zoom in"},
    {"desktop.commands.zoomOut", "缩小字号", "縮小字級", "Zoom out"},
    {"desktop.commands.zoomReset", "重置字号", "重設字級", "Reset zoom"},
    {"desktop.commands.focusMode", "专注模式", "專注模式", "Focus mode"},
    {"desktop.commands.shortcuts", "快捷键", "快速鍵", "Shortcuts"},
    {"desktop.commands.settings", "设置", "設定", "Settings"},
    {"desktop.commands.about", "关于", "關於", "About"},
    {"desktop.views.text", "文本", "文字", "Text"},
    {"desktop.views.tree", "树形", "樹狀", "Tree"},
    {"desktop.views.table", "表格", "表格", "Table"},
    {"desktop.editor.searchPlaceholder", "查找内容", "尋找內容", "Search"},
    {"desktop.editor.replacePlaceholder", "替换为", "取代為", "Replace with"},
    {"desktop.editor.caseSensitive", "区分大小写", "區分大小寫", "Match case"},
    {"desktop.editor.regex", "正则", "正規表示式", "Regex"},
    {"desktop.editor.matchCount", "{current}/{total}", "{current}/{total}", "{current}/{total}"},
    {"desktop.editor.noMatch", "无匹配", "無相符結果", "No matches"},
    {"desktop.editor.readOnly", "只读模式", "唯讀模式", "Read-only"},
    {"desktop.editor.virtualized", "只读虚拟化视图", "唯讀虛擬化檢視", "Virtualized read-only view"},
    {"desktop.editor.oversized", "文件过大（{size}），上限 64MB，已拒绝加载", "檔案過大（{size}），上限 64MB，已拒絕載入", "File too large ({size}); the 64 MB limit was exceeded and loading was refused"},
    {"desktop.editor.replaceOne", "替换", "取代", "Replace"},
    {"desktop.editor.replaceAll", "全部替换", "全部取代", "Replace all"},
    {"desktop.status.ready", "就绪", "就緒", "Ready"},
    {"desktop.status.parseError", "第 {line} 行，第 {column} 列：{message}", "第 {line} 行，第 {column} 欄：{message}", "Line {line}, column {column}: {message}"},
    {"desktop.status.elapsed", "耗时 {value} ms", "耗時 {value} ms", "{value} ms"},
    {"desktop.settings.title", "设置", "設定", "Settings"},
    {"desktop.settings.theme", "主题", "主題", "Theme"},
    {"desktop.settings.locale", "语言", "語言", "Language"},
    {"desktop.settings.fontScale", "字号", "字級", "Font size"},
    {"desktop.settings.autoSave", "设置会自动保存", "設定會自動儲存", "Settings are saved automatically"},
    {"desktop.about.title", "关于", "關於", "About"},
    {"desktop.about.version", "版本 {version}", "版本 {version}", "Version {version}"},
    {"desktop.messages.copyPath", "已复制路径 {path}", "已複製路徑 {path}", "Copied path {path}"},
    {"desktop.messages.copyFailed", "复制失败，请手动选择文本复制", "複製失敗，請手動選取文字複製", "Copy failed; please select and copy the text manually"},
    {"desktop.messages.cleared", "已清空", "已清空", "Cleared"},
    {"desktop.messages.noActiveTab", "没有打开的标签", "沒有開啟的分頁", "No tab is open"},
    {"desktop.files.openTitle", "打开 JSON 文件", "開啟 JSON 檔案", "Open JSON file"},
    {"desktop.files.saveTitle", "保存 JSON 文件", "儲存 JSON 檔案", "Save JSON file"},
    {"desktop.files.openFailed", "打开失败：{message}", "開啟失敗：{message}", "Open failed: {message}"},
    {"desktop.files.saveFailed", "保存失败：{message}", "儲存失敗：{message}", "Save failed: {message}"},
    {"desktop.files.saved", "已保存到 {path}", "已儲存到 {path}", "Saved to {path}"},
    {"desktop.files.readFailed", "读取文件失败：{message}", "讀取檔案失敗：{message}", "Failed to read file: {message}"},
    {"desktop.files.recent", "最近文件", "最近檔案", "Recent files"},
    {"desktop.files.recentEmpty", "暂无最近文件", "尚無最近檔案", "No recent files"},
    {"desktop.files.tooLarge", "文件超过 64MB，已拒绝加载", "檔案超過 64MB，已拒絕載入", "The file exceeds 64 MB and was not loaded"},
    {"desktop.diff.left", "原始 JSON", "原始 JSON", "Original JSON"},
    {"desktop.diff.right", "对比 JSON", "對比 JSON", "Compared JSON"},
    {"desktop.diff.hint", "在两侧分别粘贴 JSON，点击「对比」查看差异", "在兩側分別貼上 JSON，點擊「對比」查看差異", "Paste JSON on both sides, then click “Compare” to see the differences"},
    {"desktop.diff.identical", "两份 JSON 内容一致", "兩份 JSON 內容一致", "Both JSON documents are identical"},
    {"desktop.diff.summary", "共 {count} 处差异", "共 {count} 處差異", "{count} differences"},
    {"desktop.diff.position", "{current}/{total}", "{current}/{total}", "{current}/{total}"},
    {"desktop.diff.added", "新增", "新增", "Added"},
    {"desktop.diff.removed", "删除", "刪除", "Removed"},
    {"desktop.diff.changed", "修改", "修改", "Changed"},
    {"desktop.diff.noSelection", "暂无差异项", "尚無差異項目", "No difference selected"},
    {"desktop.diff.path", "路径 {path}", "路徑 {path}", "Path {path}"},
    {"desktop.jsonpath.placeholder", "输入 JSONPath 表达式，例如 $.store.book[*].author", "輸入 JSONPath 表達式，例如 $.store.book[*].author", "Enter a JSONPath expression, for example $.store.book[*].author"},
    {"desktop.jsonpath.required", "请输入 JSONPath 表达式", "請輸入 JSONPath 表達式", "Please enter a JSONPath expression"},
    {"desktop.jsonpath.invalid", "表达式无效或执行失败：{message}", "表達式無效或執行失敗：{message}", "Invalid expression or evaluation failed: {message}"},
    {"desktop.jsonpath.noMatch", "没有匹配结果", "沒有符合結果", "No matches"},
    {"desktop.jsonpath.count", "匹配 {count} 条", "符合 {count} 筆", "{count} matches"},
    {"desktop.jsonpath.copyValue", "复制该值", "複製該值", "Copy this value"},
    {"desktop.utilities.url", "URL 编解码", "URL 編解碼", "URL encode / decode"},
    {"desktop.utilities.urlPlaceholder", "输入需要编码或解码的文本", "輸入需要編碼或解碼的文字", "Enter text to encode or decode"},
    {"desktop.utilities.base64", "Base64 编解码", "Base64 編解碼", "Base64 encode / decode"},
    {"desktop.utilities.base64Placeholder", "输入需要编码或解码的文本", "輸入需要編碼或解碼的文字", "Enter text to encode or decode"},
    {"desktop.utilities.timestamp", "时间戳转换", "時間戳轉換", "Timestamp converter"},
    {"desktop.utilities.timestampPlaceholder", "输入秒级或毫秒级时间戳", "輸入秒級或毫秒級時間戳", "Enter a timestamp in seconds or milliseconds"},
    {"desktop.utilities.localTime", "本地时间", "本地時間", "Local time"},
    {"desktop.utilities.utcTime", "UTC 时间", "UTC 時間", "UTC time"},
    {"desktop.utilities.uuid", "UUID 生成", "UUID 產生", "UUID generator"},
    {"desktop.utilities.uuidCount", "{count} 个 UUID", "{count} 個 UUID", "{count} UUIDs"},
    {"desktop.utilities.failed", "处理失败：{message}", "處理失敗：{message}", "Operation failed: {message}"},
    {"desktop.history.searchPlaceholder", "搜索历史记录", "搜尋歷史記錄", "Search history"},
    {"desktop.history.empty", "暂无历史记录", "尚無歷史記錄", "No history yet"},
    {"desktop.history.clearConfirm", "确定清空全部历史记录？", "確定清空全部歷史記錄？", "Clear all history records?"},
    {"desktop.history.confirm", "确定清空", "確定清空", "Clear all"},
    {"desktop.history.restored", "已恢复到新标签页", "已還原到新分頁", "Restored to a new tab"},
    {"desktop.history.deleted", "记录已删除", "記錄已刪除", "Record deleted"},
    {"desktop.history.loadFailed", "读取历史记录失败：{message}", "讀取歷史記錄失敗：{message}", "Failed to load history: {message}"},
    {"home.subtitle", "JSON 处理工作台：格式化校验、格式互转、结构对比与查询", "JSON 處理工作台：格式化驗證、格式互轉、結構比對與查詢", "A JSON workbench for formatting, converting, diffing, and querying"},
    {"parse.sortKeys", "按 Key 排序", "依 Key 排序", "Sort keys"},
    {"parse.expandAll", "展开全部", "展開全部", "Expand all"},
    {"parse.collapseAll", "折叠全部", "收合全部", "Collapse all"},
    {"convert.panelTitle", "转换类型", "轉換類型", "Conversion type"},
    {"convert.types.yaml", "YAML", "YAML", "YAML"},
    {"convert.types.xml", "XML", "XML", "XML"},
    {"convert.types.csv", "CSV", "CSV", "CSV"},
    {"convert.types.ts", "TypeScript", "TypeScript", "TypeScript"},
    {"convert.types.java", "Java", "Java", "Java"},
    {"convert.types.go", "Go", "Go", "Go"},
    {"convert.types.schema", "JSON Schema", "JSON Schema", "JSON Schema"},
    {"convert.types.table", "表格", "表格", "Table"},
    {"convert.types.query", "URL Query", "URL Query", "URL Query"},
    {"convert.direction.jsonToText", "JSON → 文本", "JSON → 文字", "JSON → text"},
    {"convert.direction.textToJson", "文本 → JSON", "文字 → JSON", "Text → JSON"},
    {"convert.schemaDraft.draft07", "Draft-07", "Draft-07", "Draft-07"},
    {"convert.schemaDraft.draft202012", "Draft 2020-12", "Draft 2020-12", "Draft 2020-12"},
    {"convert.queryMode.query", "查询串", "查詢字串", "Query string"},
    {"convert.queryMode.form", "表单编码", "表單編碼", "Form encoded"},
    {"convert.option.direction", "转换方向", "轉換方向", "Direction"},
    {"convert.option.indent", "缩进空格数", "縮排空格數", "Indent size"},
    {"convert.option.lineWidth", "换行宽度", "換行寬度", "Line width"},
    {"convert.option.preserveComments", "保留注释", "保留註解", "Preserve comments"},
    {"convert.option.rootName", "根节点名称", "根節點名稱", "Root name"},
    {"convert.option.attributePrefix", "属性前缀", "屬性前綴", "Attribute prefix"},
    {"convert.option.arrayNodeName", "数组节点名", "陣列節點名", "Array node name"},
    {"convert.option.delimiter", "分隔符", "分隔符", "Delimiter"},
    {"convert.option.header", "首行表头", "首行表頭", "Header row"},
    {"convert.option.typeInference", "类型推断", "型別推斷", "Type inference"},
    {"convert.option.exportInterface", "导出接口", "匯出介面", "Export interface"},
    {"convert.option.optionalFields", "字段可选", "欄位可選", "Optional fields"},
    {"convert.option.packageName", "包名", "套件名稱", "Package name"},
    {"convert.option.className", "类名", "類別名稱", "Class name"},
    {"convert.option.useLombok", "使用 Lombok", "使用 Lombok", "Use Lombok"},
    {"convert.option.usePointer", "使用指针", "使用指標", "Use pointers"},
    {"convert.option.jsonTag", "生成 json tag", "產生 json tag", "Generate json tag"},
    {"convert.option.schemaDraft", "Schema 草案", "Schema 草案", "Schema draft"},
    {"convert.option.requireAll", "全部字段必填", "全部欄位必填", "Require all fields"},
    {"convert.option.queryMode", "输出模式", "輸出模式", "Output mode"},
    {"convert.option.encode", "URL 编码", "URL 編碼", "URL encode"},
    {"tree.copyPath", "复制路径", "複製路徑", "Copy path"},
    {"content.parse.heading", "JSON 在线解析与格式化说明", "JSON 線上解析與格式化說明", "JSON parsing and formatting explained"},
    {"content.minify.heading", "JSON 压缩、转义与编解码说明", "JSON 壓縮、轉義與編解碼說明", "JSON minify, escaping and encoding explained"},
    {"content.editor.heading", "JSON 在线编辑器说明", "JSON 線上編輯器說明", "Online JSON editor explained"},
    {"content.json5.heading", "JSON5 与标准 JSON 互转说明", "JSON5 與標準 JSON 互轉說明", "Converting between JSON5 and standard JSON"},
    {"content.convert.heading", "JSON 格式转换说明", "JSON 格式轉換說明", "JSON format conversion explained"},
    {"content.diff.heading", "JSON 差异对比说明", "JSON 差異比對說明", "Comparing two JSON documents"},
    {"content.jsonpath.heading", "JSONPath 在线查询说明", "JSONPath 線上查詢說明", "JSONPath query explained"},
    {"content.utilities.heading", "编解码小工具说明", "編解碼小工具說明", "Encoding and decoding utilities explained"},
};
// clang-format on

TEST(FixedTexts, EveryLanguageHoldsTheSettledTextWithoutFallback) {
    // A catalogue that failed to parse would load as an empty document. Every row in that language
    // would then return its key, plus a warning, instead of the text.
    Catalog catalog = Catalog::load();
    // A row added or dropped without updating this count fails here before any text is compared.
    ASSERT_EQ(std::size(kFixedTexts), 187u);
    // Locales come in the order ZhCn, ZhTw, EnUs, and `current` is switched before each pass.
    for (Locale locale : tl::i18n::kAllLocales) {
        catalog.current = locale;
        // Created inside the loop, so each language's lookups are checked against their own
        // captured lines and a fallback is attributed to the right locale.
        LogCapture capture;
        for (const FixedText& row : kFixedTexts) {
            // Picks the column for the current locale. Any locale other than ZhCn and ZhTw takes
            // en_us, and kAllLocales holds only those three.
            const char* expected = locale == Locale::ZhCn   ? row.zh_cn
                                   : locale == Locale::ZhTw ? row.zh_tw
                                                            : row.en_us;
            // No arguments: the placeholders must come out untouched.
            EXPECT_EQ(tl::i18n::translate(catalog, row.key), expected)
                << row.key << " in " << tl::i18n::locale_code(locale);
        }
        // The empty log is what proves each key was found in the language itself. For rows whose
        // text equals the zh-CN text, the string comparison alone would still pass after a
        // fallback to zh-CN.
        EXPECT_EQ(capture.lines(), std::vector<std::string>{}) << tl::i18n::locale_code(locale);
    }
}

}  // namespace
