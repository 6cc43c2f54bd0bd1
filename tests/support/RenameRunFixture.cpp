/*
 * Supports tests of a rename run: it fills in the main window's fields, scripts the boxes the run
 * should show, and records how the controls change meanwhile. StartRecording comes first, since it
 * builds the window whose model the other steps use. Expected boxes are registered before the act
 * that brings them up, and ExpectReset is for afterwards.
 */
#include "RenameRunFixture.h"

#include <algorithm>

namespace morvane::test {

using namespace res;

// Starting from the current position keeps a first notice that moves nothing out of the record.
ControlRecorder::ControlRecorder(const DialogModel& model)
    : m_model(model), m_position(model.ProgressPos(kProgress)) {}

// Repeated positions are dropped: from 0, notices at 0, 5, 5, 10 record 5, 10. Of the enabled
// changes only those that leave a control disabled are kept, in order.
void ControlRecorder::ControlChanged(int id, Change what) {
    if (what == Change::Progress) {
        if (m_model.ProgressPos(id) != m_position) {
            m_position = m_model.ProgressPos(id);
            progress.push_back(m_position);
        }
    } else if (what == Change::Enabled && !m_model.IsEnabled(id)) {
        disabled.push_back(id);
    }
}

// The last position stays, so an unchanged bar is still not recorded after clearing.
void ControlRecorder::Clear() {
    progress.clear();
    disabled.clear();
}

const std::vector<int>& FullSetInLockOrder() {
    static const std::vector<int> ids = {1025, 1026, 1014, 1015, 1016, 1017, 1018, 1027, 1000,
                                         1001, 1002, 1003, 1043, 1006, 1005, 1009, 1004, 1019,
                                         1029, 1024, 1023, 1020, 1021, 1022, 1030, 1047};
    return ids;
}

// All eight ids are in the full set too, though in another order; ExpectReset relies on this, as
// it walks only the full set.
const std::vector<int>& SerialOnlyInOrder() {
    static const std::vector<int> ids = {1014, 1017, 1016, 1027, 1005, 1004, 1043, 1006};
    return ids;
}

void RenameRunTest::StartRecording() {
    Start();
    // Made after Start, which creates the model, so start-up changes are not recorded.
    m_recorder = std::make_unique<ControlRecorder>(Model());
    Model().AddObserver(m_recorder.get());
}

void RenameRunTest::OpenFolder(const std::string& extension, const std::string& subFolder) {
    Type(kFolderEdit, subFolder.empty() ? m_work.Path() : m_work / subFolder);
    Type(kExtensionEdit, extension);
}

void RenameRunTest::FillSerial(const std::string& newName, const std::string& digits,
                               const std::string& start) {
    Type(kNewNameEdit, newName);
    Type(kDigitsEdit, digits);
    Type(kStartNumberEdit, start);
}

void RenameRunTest::ExpectDone(int count) {
    m_ws.ExpectBox("変換終了", std::to_string(count) + "個のファイル名変更が終了しました",
                   BoxKind::Information);
}

void RenameRunTest::ExpectReadOnlyQuestion(const std::string& path, BoxAnswer answer) {
    m_ws.ExpectBox("ファイル名の変更", path + " は読み取り専用ファイルです。\n名前を変更しますか？",
                   BoxKind::Question, answer);
}

// A Windows code of 0 means the portable error serves on both systems.
std::error_code Cause::Here() const {
#ifdef _WIN32
    if (onWindows != 0) {
        return {onWindows, std::system_category()};
    }
#endif
    return std::make_error_code(onLinux);
}

// The cause is worded by the same system object the window uses, so the expected text follows the
// machine's own error messages.
std::string RenameRunTest::RenameFailedText(const Cause& cause) {
    return "ファイル名変更に失敗しました\n\n・リストを更新してみてください\n・"
           "変更後のファイル名を変えてみてください\n・ファイル名には使用できない文字"
           "もあります\n・ファイル名は重複できません\n・原因：" +
           m_system.ErrorText(cause.Here());
}

void RenameRunTest::ExpectRenameFailed(const Cause& cause, const std::string& more) {
    m_ws.ExpectBox("エラー", RenameFailedText(cause) + more, BoxKind::Warning);
}

void RenameRunTest::ExpectReset(bool serialOnlyEnabled) {
    EXPECT_EQ(Text(kStatusLine), "各項目をすべて設定してください");
    const auto& serialOnly = SerialOnlyInOrder();
    for (int id : FullSetInLockOrder()) {
        bool isSerialOnly = std::find(serialOnly.begin(), serialOnly.end(), id) != serialOnly.end();
        // With serialOnlyEnabled false, 1014 must be disabled and 1025 enabled; with true, every
        // id in the set must be enabled.
        EXPECT_EQ(Enabled(id), !isSerialOnly || serialOnlyEnabled) << "control " << id;
    }
    EXPECT_TRUE(Enabled(kHelpButton));
    EXPECT_TRUE(Enabled(kRememberFolder));
    EXPECT_EQ(Model().ProgressPos(kProgress), 0);
}

}  // namespace morvane::test
