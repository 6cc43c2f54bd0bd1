// The start command and the serial-number run, with what every run shares: the input
// checks, the walk over the list, the failed-rename sequence and the completion.
#include <cstdio>
#include <system_error>

#include "mainwnd/CRenameDlg.h"
#include "res/ResourceIds.h"

namespace morvane {

using namespace res;

namespace {

constexpr const char* kInputErrorCaption = "入力情報エラー";
constexpr const char* kRunningStatus = "変更中ですのでしばらくお待ちください";
constexpr const char* kReadOnlyCaption = "ファイル名の変更";
constexpr const char* kReadOnlyQuestion = " は読み取り専用ファイルです。\n名前を変更しますか？";
constexpr const char* kRenameFailedStatus = "上書き禁止があったら解除してください";
constexpr const char* kRenameFailedCaption = "エラー";
constexpr const char* kRenameFailed =
    "ファイル名変更に失敗しました\n\n"
    "・リストを更新してみてください\n"
    "・変更後のファイル名を変えてみてください\n"
    "・ファイル名には使用できない文字もあります\n"
    "・ファイル名は重複できません";
// The line added when a change of case went wrong halfway and the file could not be
// given its old name back: the user must be able to find it.
constexpr const char* kStrandedBefore = "\n・このファイルは今「";
constexpr const char* kStrandedAfter = "」という名前になっています";
constexpr const char* kDoneStatus = "ファイル名変更終了";
constexpr const char* kDoneCaption = "変換終了";
constexpr const char* kDoneCount = "個のファイル名変更が終了しました";

// The largest serial number of each width, 1 to 5 digits.
constexpr std::int32_t kLargestNumber[] = {0, 9, 99, 999, 9999, 99999};

struct InputErrorText {
    const char* status;
    const char* box;
};

}  // namespace

void CRenameDlg::OnStart() {
    const DialogModel& model = Model();
    if (model.Check(kUpperMode) == 1 || model.Check(kLowerMode) == 1) {
        RunCaseConversion();
    } else if (model.Check(kExtensionMode) == 1) {
        RunExtensionChange();
    } else {
        RunSerial();
    }
}

void CRenameDlg::RunSerial() {
    constexpr RunKind kind = RunKind::Serial;
    DialogModel& model = Model();
    // 1.
    m_nSkipped = 0;
    SetStatus(kRunningStatus);
    // 2. The run lock: nothing but help and the remember box takes input until the end.
    for (int id : FullSet()) {
        model.Enable(id, false);
    }
    // 3.
    if (!Require(model.TextLength(kFolderEdit) != 0, InputRow::FolderEmpty, kind) ||
        !Require(model.TextLength(kExtensionEdit) != 0, InputRow::ExtensionEmpty, kind) ||
        !Require(model.TextLength(kNewNameEdit) != 0, InputRow::NewNameEmpty, kind) ||
        !Require(model.TextLength(kStartNumberEdit) != 0, InputRow::StartNumberEmpty, kind)) {
        return;
    }
    // 4. The start number borrows the extension buffer while it is checked.
    if (!RefreshFields()) {
        ResetAfterRun(kind);
        return;
    }
    m_szExt = m_strStartNumber;
    PushFields();
    bool digitsOnly = true;
    for (char c : m_szExt) {
        digitsOnly = digitsOnly && c >= '0' && c <= '9';
    }
    if (!Require(digitsOnly, InputRow::StartNumberNotDigits, kind) ||
        // 5.
        !Require(model.TextLength(kDigitsEdit) != 0, InputRow::DigitsEmpty, kind)) {
        return;
    }
    // 6.
    if (!RefreshFields()) {
        ResetAfterRun(kind);
        return;
    }
    const char width = m_strDigits.empty() ? '\0' : m_strDigits[0];
    PushFields();
    if (!Require(width >= '1' && width <= '5', InputRow::DigitsOutOfRange, kind)) {
        return;
    }
    m_nDigits = width - '0';
    // 7. At most five digits (the field's limit), so the number fits.
    if (!RefreshFields()) {
        ResetAfterRun(kind);
        return;
    }
    m_szPath = m_strFolder;
    m_szBaseName = m_strNewName;
    m_szExt = m_strStartNumber;
    m_nNumber = 0;
    for (char c : m_szExt) {
        m_nNumber = m_nNumber * 10 + (c - '0');
    }
    m_szExt = m_strExtension;
    PushFields();
    // 8, 9. Every entry counts, whatever its kind.
    m_nEntryCount = model.Count(kCandidateList);
    const std::int32_t largest = kLargestNumber[m_nDigits];
    if (!Require(m_nEntryCount != 0, InputRow::ListEmpty, kind) ||
        !Require(m_nNumber <= largest, InputRow::StartNumberTooLarge, kind) ||
        !Require(m_nEntryCount - 1 <= largest - m_nNumber, InputRow::NumbersRunOut, kind)) {
        return;
    }
    // 10 to 12.
    model.SetProgressRange(kProgress, 0, m_nEntryCount);
    m_folder = m_fs.OpenFolder(m_szPath);
    if (RunEntryLoop(kind)) {
        CompleteRun(kind);
    }
}

// The validation failure: the row's status text stays visible while its box is open.
bool CRenameDlg::Require(bool holds, InputRow row, RunKind kind) {
    if (holds) {
        return true;
    }
    InputErrorText text{};
    switch (row) {
        case InputRow::FolderEmpty:
            text = {"フォルダパスがからっぽじゃないですか？",
                    "「変更先のフォルダ」を入力してください"};
            break;
        case InputRow::ExtensionEmpty:
            text = {"拡張子をちゃんと指定しましょう",
                    "「変更するファイルの拡張子」を入力してください"};
            break;
        case InputRow::NewNameEmpty:
            text = {"ファイル名を指定しないと変更できませんよ",
                    "「変更後のファイル名」を入力してください"};
            break;
        case InputRow::StartNumberEmpty:
            text = {"指定した番号から順にファイル名に連番を付けます",
                    "「連番の開始番号」を入力してください"};
            break;
        case InputRow::StartNumberNotDigits:
            text = {"連番なんだから数字だけを入力してください",
                    "「連番の開始番号」には整数値のみ入力してください"};
            break;
        case InputRow::DigitsEmpty:
            text = {"ケタ数がからっぽですよ", "「連番のケタ数」を入力してください"};
            break;
        case InputRow::DigitsOutOfRange:
            text = {"ケタ数は１～５までの数字を入力しましょう",
                    "「連番のケタ数」に不正な値が入力されています"};
            break;
        case InputRow::ListEmpty:
            text = {"フォルダの中身がからっぽじゃありませんか？",
                    "変更できるファイルがありません。\nファイルのパス、拡張子を確認してください。"};
            break;
        case InputRow::StartNumberTooLarge:
            text = {"桁数を考慮して番号を決めてください",
                    "連番開始番号とケタ数の組み合わせが不正です"};
            break;
        case InputRow::NumbersRunOut:
            text = {"ファイル数との組み合わせを考慮してください",
                    "この連番開始番号では変換中に連番がいっぱいになります"};
            break;
        case InputRow::NewExtensionEmpty:
            text = {"拡張子をちゃんと指定しましょう",
                    "「拡張子変換後の拡張子名」を入力してください"};
            break;
    }
    SetStatus(text.status);
    WindowSystem().MessageBox(kInputErrorCaption, text.box, BoxKind::Warning);
    ResetAfterRun(kind);
    return false;
}

// Walks the list as it stands, top to bottom, reading each entry by its index, in the
// folder held open in m_folder. Returns false when a rename failed and the run has ended.
bool CRenameDlg::RunEntryLoop(RunKind kind) {
    DialogModel& model = Model();
    for (m_nIndex = 0; m_nIndex < m_nEntryCount; ++m_nIndex) {
        // 1.
        model.SetProgressPos(kProgress, m_nIndex);
        WindowSystem().RepaintNow();
        // 2, 3.
        m_szEntry = model.EntryText(kCandidateList, m_nIndex);
        if (!m_szEntry.empty() && m_szEntry[0] == '[') {
            continue;
        }
        // 4.
        m_szOldPath = m_fs.Paths().Join(m_szPath, m_szEntry);
        const std::string& newName = FormNewName(kind);
        // 5. A folder, back or drive entry names no file, whatever file its text may
        //    name: it is asked about and cannot be renamed, without a look at the disk.
        const bool isFile = KindOfEntry(m_nIndex) == EntryKind::File;
        m_bSkip = 0;
        if (!isFile || !m_folder->Access(m_szEntry, AccessMode::ReadWrite)) {
            m_szMessage = m_szOldPath + kReadOnlyQuestion;
            if (WindowSystem().MessageBox(kReadOnlyCaption, m_szMessage, BoxKind::Question) !=
                BoxAnswer::Yes) {
                m_bSkip = 1;
                ++m_nSkipped;
            }
        }
        if (m_bSkip != 0) {
            continue;
        }
        // 6. Renamed inside the folder only, never over another file.
        const RenameResult renamed =
            isFile ? m_folder->Rename(m_szEntry, newName)
                   : RenameResult{std::make_error_code(std::errc::invalid_argument), {}};
        if (!renamed) {
            FailRename(kind, renamed.strandedName);
            return false;
        }
        if (kind == RunKind::Serial) {
            ++m_nNumber;
        }
    }
    return true;
}

const std::string& CRenameDlg::FormNewName(RunKind kind) {
    switch (kind) {
        case RunKind::Serial:
            FormSerialName();
            return m_szNewName;
        case RunKind::ExtensionChange:
            FormNewExtensionName();
            return m_szNewName;
        case RunKind::UpperCase:
        case RunKind::LowerCase:
            FormConvertedName(kind == RunKind::UpperCase);
            return m_szConverted;
    }
    return m_szEntry;
}

// Base name, zero-padded number and the extension field's extension, whatever the
// entry's own extension was.
void CRenameDlg::FormSerialName() {
    char number[8];
    std::snprintf(number, sizeof number, "%0*d", static_cast<int>(m_nDigits),
                  static_cast<int>(m_nNumber));
    m_szNewName.assign(m_szBaseName).append(number).append(1, '.').append(m_szExt);
}

// Entries renamed before the failure keep their new names, and the list keeps showing
// what it showed until it is refreshed.
void CRenameDlg::FailRename(RunKind kind, const std::string& strandedName) {
    m_folder.reset();
    SetStatus(kRenameFailedStatus);
    m_szMessage = kRenameFailed;
    if (!strandedName.empty()) {
        m_szMessage.append(kStrandedBefore).append(strandedName).append(kStrandedAfter);
    }
    WindowSystem().MessageBox(kRenameFailedCaption, m_szMessage, BoxKind::Warning);
    ResetAfterRun(kind);
    Model().SetProgressPos(kProgress, 0);
}

void CRenameDlg::CompleteRun(RunKind kind) {
    m_folder.reset();
    DialogModel& model = Model();
    // 1.
    if (kind == RunKind::ExtensionChange) {
        SwapExtensionFields();
    }
    // 2 to 5. Entries passed over count as done; those the user declined do not.
    model.SetProgressPos(kProgress, m_nEntryCount);
    SetStatus(kDoneStatus);
    m_szMessage = std::to_string(m_nIndex - m_nSkipped) + kDoneCount;
    WindowSystem().MessageBox(kDoneCaption, m_szMessage, BoxKind::Information);
    model.SetProgressPos(kProgress, 0);
    // 6, 7. The fresh listing shows the files under the extension they have now.
    model.ResetContent(kCandidateList);
    if (RefreshFields()) {
        m_szPath = m_strFolder;
        PushFields();
    }
    m_szMask = "*." + (kind == RunKind::ExtensionChange ? m_szNewExt : m_szExt);
    ListFolder();
    // 8.
    ResetAfterRun(kind);
}

void CRenameDlg::ResetAfterRun(RunKind kind) {
    ResetControls();
    switch (kind) {
        case RunKind::Serial:
            return;
        case RunKind::ExtensionChange:
        case RunKind::UpperCase:
        case RunKind::LowerCase:
            // The rename group box goes too, although the mode button enabled it.
            for (int id : SerialOnlyControls()) {
                Model().Enable(id, false);
            }
            return;
    }
}

}  // namespace morvane
