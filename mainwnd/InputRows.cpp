/*
 * Turns a failed input check into its two texts and judges the numbering inputs by plain
 * arithmetic, holding no state. The order of calls matters: the digits-only test comes before the
 * conversion, which checks nothing itself, and the two limit tests need both the converted number
 * and the width.
 */
#include "InputRows.h"

namespace morvane {

// The texts are string literals, so the returned pointers stay valid for the whole run of the
// program.
InputErrorText TextOf(InputRow row) {
    switch (row) {
        case InputRow::FolderEmpty:
            return {"フォルダパスがからっぽじゃないですか？",
                    "「変更先のフォルダ」を入力してください"};
        case InputRow::ExtensionEmpty:
            return {"拡張子をちゃんと指定しましょう",
                    "「変更するファイルの拡張子」を入力してください"};
        case InputRow::NewNameEmpty:
            return {"ファイル名を指定しないと変更できませんよ",
                    "「変更後のファイル名」を入力してください"};
        case InputRow::StartNumberEmpty:
            return {"指定した番号から順にファイル名に連番を付けます",
                    "「連番の開始番号」を入力してください"};
        case InputRow::StartNumberNotDigits:
            return {"連番なんだから数字だけを入力してください",
                    "「連番の開始番号」には整数値のみ入力してください"};
        case InputRow::DigitsEmpty:
            return {"ケタ数がからっぽですよ", "「連番のケタ数」を入力してください"};
        case InputRow::DigitsOutOfRange:
            return {"ケタ数は１～５までの数字を入力しましょう",
                    "「連番のケタ数」に不正な値が入力されています"};
        case InputRow::ListEmpty:
            return {"フォルダの中身がからっぽじゃありませんか？",
                    "変更できるファイルがありません。\nファイルのパス、拡張子を確認してください。"};
        case InputRow::StartNumberTooLarge:
            return {"桁数を考慮して番号を決めてください",
                    "連番開始番号とケタ数の組み合わせが不正です"};
        case InputRow::NumbersRunOut:
            return {"ファイル数との組み合わせを考慮してください",
                    "この連番開始番号では変換中に連番がいっぱいになります"};
        case InputRow::NewExtensionEmpty:
            return {"拡張子をちゃんと指定しましょう",
                    "「拡張子変換後の拡張子名」を入力してください"};
        case InputRow::PatternInvalid:
            return {"検索する文字列を確かめてください",
                    "「検索する文字列」を正規表現として読めません"};
    }
    return {"", ""};
}

// Empty text passes, since no character fails; emptiness has a row of its own.
bool StartNumberIsDigits(std::string_view text) {
    bool digitsOnly = true;
    for (char c : text) {
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    }
    return digitsOnly;
}

// Only the first byte counts: "3x" gives 3 and "12" gives 1. A full-width digit is refused,
// because its first byte is not ASCII.
std::optional<std::int32_t> WidthOfDigits(std::string_view text) {
    const char width = text.empty() ? '\0' : text[0];
    if (width < '1' || width > '5') {
        return std::nullopt;
    }
    return width - '0';
}

// Leading zeros add nothing: "012" goes 0, 1, 12. Empty text gives 0.
std::int32_t ValueOfStartNumber(std::string_view digits) {
    std::int32_t number = 0;
    for (char c : digits) {
        number = number * 10 + (c - '0');
    }
    return number;
}

bool NumberFitsWidth(std::int32_t number, std::int32_t digits) {
    return number <= LargestNumber(digits);
}

bool NumbersLast(std::int32_t entryCount, std::int32_t number, std::int32_t digits) {
    // The first entry takes the number itself, hence the minus one. If the largest is 999,
    // starting at 998 leaves room for two entries (1 <= 1) but not three. Subtracting on the right
    // avoids a sum that a huge count could overflow.
    return entryCount - 1 <= LargestNumber(digits) - number;
}

}  // namespace morvane
