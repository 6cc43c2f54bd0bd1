// --help and --version, in the user's language: Japanese under a Japanese locale,
// English otherwise.
#include <string_view>

#include "Commands.h"

namespace morvane::cli {

namespace {

// Adjacent literals join into one string, so each row carries its own \n; a row without it would
// run into the next. The backslash in \\xff is doubled in the source so that four characters are
// printed: a plain \xff would put the byte 0xFF into the text, which is not valid UTF-8. Options
// and exit statuses listed here must stay in step with the Japanese text below, since nothing ties
// the two together.
constexpr const char* kEnglishHelp =
    "Usage: morvane-cli COMMAND DIR [OPTIONS]\n"
    "Renames the files of one folder in one go, by the same plan, journal and undo as the\n"
    "Morvane window. Nothing is renamed without --apply: a dry run prints the plan (name,\n"
    "new name, what the run will do) and where and why the run would stop.\n"
    "\n"
    "Commands:\n"
    "  serial DIR --ext EXT --name NAME [--digits N] [--start N]\n"
    "                      number the files: NAME, N digits from the start number, .EXT\n"
    "  extension DIR --ext EXT --to EXT   give the files another extension\n"
    "  upper DIR --ext EXT                upper-case the names\n"
    "  lower DIR --ext EXT                lower-case the names\n"
    "  replace DIR [--ext EXT] --find TEXT [--replace TEXT] [--regex] [--ignore-case]\n"
    "          [--include-extension] [--nfc] [--ascii-halfwidth] [--kana-fullwidth]\n"
    "          [--space-halfwidth]\n"
    "                      find and replace in the names (every name without --ext)\n"
    "  undo                               undo the newest run (the window's too)\n"
    "\n"
    "Options:\n"
    "  --apply             carry the plan out (undo: undo the run)\n"
    "  --yes               rename read-only files too (otherwise they keep their names)\n"
    "  --order ORDER       name, natural, modified, taken or size (default: name)\n"
    "  --reverse           the order reversed\n"
    "  --via-temporary-names\n"
    "                      every file first to a temporary name, then to its new name\n"
    "                      (shifts and swaps of names)\n"
    "  --json              the plan and the outcome as JSON lines\n"
    "  -0                  the plan as NUL-ended fields: name, new name, action\n"
    "  --help, --version\n"
    "\n"
    "Names that are not valid UTF-8 are printed escaped (\\xff) and never altered.\n"
    "Exit status: 0 done (or a dry run that would go through), 1 the run stopped or the\n"
    "plan shows it would, 2 bad input.\n";

// The same commands, options and statuses as the English text. Command words, option words and the
// values of --order stay in ASCII; only operands and explanations are translated. The bytes have
// to reach the terminal as UTF-8, which is why wmain switches the console's code page before the
// command line is run. Padding has to allow for a Japanese character usually taking two columns.
constexpr const char* kJapaneseHelp =
    "使い方: morvane-cli コマンド フォルダ [オプション]\n"
    "フォルダのファイル名を一度に変更します。Morvane のウィンドウと同じ計画・記録・元に戻す\n"
    "を使います。--apply がなければ何も変更せず、計画（現在の名前、変更後の名前、実行の\n"
    "内容）と、実行が止まる場所とその理由を表示します。\n"
    "\n"
    "コマンド:\n"
    "  serial フォルダ --ext 拡張子 --name 名前 [--digits ケタ数] [--start 開始番号]\n"
    "                      連番を付けます（名前＋連番＋.拡張子）\n"
    "  extension フォルダ --ext 拡張子 --to 拡張子   拡張子を変更します\n"
    "  upper フォルダ --ext 拡張子                  大文字にします\n"
    "  lower フォルダ --ext 拡張子                  小文字にします\n"
    "  replace フォルダ [--ext 拡張子] --find 文字列 [--replace 文字列] [--regex]\n"
    "          [--ignore-case] [--include-extension] [--nfc] [--ascii-halfwidth]\n"
    "          [--kana-fullwidth] [--space-halfwidth]\n"
    "                      名前を検索して置換します（--ext がなければすべての名前）\n"
    "  undo                                         直前の名前変更を元に戻します\n"
    "                                               （ウィンドウでの変更も）\n"
    "\n"
    "オプション:\n"
    "  --apply             計画を実行します（undo では元に戻します）\n"
    "  --yes               読み取り専用ファイルも変更します（ないときは変更しません）\n"
    "  --order 順序        name, natural, modified, taken, size（既定は name）\n"
    "  --reverse           逆の順序にします\n"
    "  --via-temporary-names\n"
    "                      一時的な名前を経由して変更します（名前のずらし・入れ替え）\n"
    "  --json              計画と結果を JSON の行で出力します\n"
    "  -0                  計画を NUL 区切りで出力します（名前、変更後の名前、内容）\n"
    "  --help, --version\n"
    "\n"
    "UTF-8 として正しくない名前は \\xff のように表示し、変更はしません。\n"
    "終了コード: 0 完了（または止まらない試行）、1 実行が止まった（止まる計画）、\n"
    "2 入力の誤り。\n";

}  // namespace

// The caller picks the language; the locale is not looked at here.
std::string HelpText(bool japanese) {
    // Both branches are pointers to constants, and the return type copies the chosen one into a
    // string the caller owns.
    return japanese ? kJapaneseHelp : kEnglishHelp;
}

std::string VersionText(bool japanese) {
    // The first operand is made a std::string because + cannot join two character pointers. The
    // parentheses below are needed as well: + binds tighter than ?:, so without them the whole
    // joined text would become part of the condition.
    return std::string("morvane-cli ") + MORVANE_VERSION + "\n" +
           (japanese ? "Morvane のコマンドライン版\n" : "The command line of Morvane\n");
}

}  // namespace morvane::cli
