// The input checks a run makes before it touches anything, in its rule's order, and the
// reading of the run's inputs from the fields. The preview makes the same checks.
#include "CRenameDlg.h"
#include "ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kInputErrorCaption = "入力情報エラー";

struct InputErrorText {
    const char* status;
    const char* box;
};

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

}  // namespace

// The field checks, the reading of the inputs, then the checks on the list: a failure
// has been shown and the controls reset when this returns false.
bool CRenameDlg::CheckInputs(const RenameRule& rule) {
    for (InputRow row : rule.fieldChecks) {
        if (!CheckInput(row, rule)) {
            return false;
        }
    }
    if (!ReadRunInputs(rule)) {
        return false;
    }
    // Every entry counts, whatever its kind.
    m_nEntryCount = Model().Count(kCandidateList);
    for (InputRow row : rule.listChecks) {
        if (!CheckInput(row, rule)) {
            return false;
        }
    }
    return true;
}

bool CRenameDlg::CheckInput(InputRow row, const RenameRule& rule) {
    const DialogModel& model = Model();
    switch (row) {
        case InputRow::FolderEmpty:
            return Require(model.TextLength(kFolderEdit) != 0, row, rule);
        case InputRow::ExtensionEmpty:
            return Require(model.TextLength(kExtensionEdit) != 0, row, rule);
        case InputRow::NewNameEmpty:
            return Require(model.TextLength(kNewNameEdit) != 0, row, rule);
        case InputRow::StartNumberEmpty:
            return Require(model.TextLength(kStartNumberEdit) != 0, row, rule);
        case InputRow::StartNumberNotDigits: {
            // The start number borrows the extension buffer while it is checked.
            if (!RefreshFields()) {
                ResetAfterRun(rule);
                return false;
            }
            m_szExt = m_strStartNumber;
            PushFields();
            bool digitsOnly = true;
            for (char c : m_szExt) {
                digitsOnly = digitsOnly && c >= '0' && c <= '9';
            }
            return Require(digitsOnly, row, rule);
        }
        case InputRow::DigitsEmpty:
            return Require(model.TextLength(kDigitsEdit) != 0, row, rule);
        case InputRow::DigitsOutOfRange: {
            if (!RefreshFields()) {
                ResetAfterRun(rule);
                return false;
            }
            const char width = m_strDigits.empty() ? '\0' : m_strDigits[0];
            PushFields();
            if (!Require(width >= '1' && width <= '5', row, rule)) {
                return false;
            }
            m_nDigits = width - '0';
            return true;
        }
        case InputRow::ListEmpty:
            return Require(m_nEntryCount != 0, row, rule);
        case InputRow::StartNumberTooLarge:
            return Require(m_nNumber <= LargestNumber(m_nDigits), row, rule);
        case InputRow::NumbersRunOut:
            return Require(m_nEntryCount - 1 <= LargestNumber(m_nDigits) - m_nNumber, row, rule);
        case InputRow::NewExtensionEmpty:
            return Require(model.TextLength(kNewExtensionEdit) != 0, row, rule);
        case InputRow::PatternInvalid:
            return Require(m_inputs.replace == nullptr || !m_inputs.replace->Error(), row, rule);
    }
    return false;
}

// The start number has at most five digits (the field's limit), so the number fits.
bool CRenameDlg::ReadRunInputs(const RenameRule& rule) {
    if (!RefreshFields()) {
        ResetAfterRun(rule);
        return false;
    }
    m_szPath = m_strFolder;
    if (rule.numbersEntries) {
        m_szBaseName = m_strNewName;
        m_nNumber = 0;
        for (char c : m_strStartNumber) {
            m_nNumber = m_nNumber * 10 + (c - '0');
        }
    }
    m_szExt = m_strExtension;
    m_szNewExt = m_strNewExtension;
    PushFields();
    m_inputs.baseName = m_szBaseName;
    m_inputs.extension = m_szExt;
    m_inputs.newExtension = m_szNewExt;
    m_inputs.digits = m_nDigits;
    m_inputs.characters = &m_fs.NameCharacters();
    m_inputs.wildcardFromFields = FieldsHoldWildcard(rule, m_inputs);
    return true;
}

// The validation failure: the row's status text stays visible while its box is open.
bool CRenameDlg::Require(bool holds, InputRow row, const RenameRule& rule) {
    if (holds) {
        return true;
    }
    const InputErrorText text = TextOf(row);
    SetStatus(text.status);
    WindowSystem().MessageBox(kInputErrorCaption, text.box, BoxKind::Warning);
    ResetAfterRun(rule);
    return false;
}

}  // namespace morvane
