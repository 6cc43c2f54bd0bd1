/*
 * Stands in for the window system, answering from scripts the test sets beforehand and recording
 * each request. MessageBox uses up the queue of expected boxes first and turns to the standing
 * answers only when it is empty, so a box meant for a standing answer fails if it comes while an
 * expected one still waits. Whatever is left in the queues when the object is destroyed becomes a
 * failure, so it must be destroyed while its test is still running.
 */
#include "ScriptedWindowSystem.h"

#include <gtest/gtest.h>

namespace morvane::test {

ScriptedWindowSystem::~ScriptedWindowSystem() {
    for (const Expected& box : m_expected) {
        ADD_FAILURE() << "expected box never shown: [" << box.caption << "] " << box.text;
    }
    if (!m_fileOpenAnswers.empty()) {
        ADD_FAILURE() << "expected file-open dialog never shown";
    }
}

void ScriptedWindowSystem::ExpectBox(std::string caption, std::string text, BoxKind kind,
                                     BoxAnswer answer) {
    m_expected.push_back({std::move(caption), std::move(text), kind, answer});
}

void ScriptedWindowSystem::AnswerAll(std::string caption, BoxKind kind, BoxAnswer answer) {
    m_standing.push_back({std::move(caption), kind, answer});
}

void ScriptedWindowSystem::ExpectFileOpen(std::optional<std::string> path) {
    m_fileOpenAnswers.push_back(std::move(path));
}

void ScriptedWindowSystem::OnRunModal(std::function<int(Dialog&)> run) {
    m_runModal = std::move(run);
}

void ScriptedWindowSystem::WatchStatusLine(const DialogModel* model, int statusId) {
    m_watched = model;
    m_statusId = statusId;
}

BoxAnswer ScriptedWindowSystem::MessageBox(const std::string& caption, const std::string& text,
                                           BoxKind kind) {
    // Read now and stored as a copy, since the status line may change once the box is answered.
    std::string status = m_watched ? m_watched->Text(m_statusId) : std::string();
    m_boxes.push_back({caption, text, kind, status});
    if (!m_expected.empty()) {
        Expected next = m_expected.front();
        // Taken off even when it does not match, so the following box is compared with the
        // following expectation.
        m_expected.pop_front();
        EXPECT_EQ(next.caption, caption) << "box text: " << text;
        EXPECT_EQ(next.text, text);
        EXPECT_EQ(next.kind, kind) << "box text: " << text;
        if (next.caption == caption && next.text == text && next.kind == kind) {
            return next.answer;
        }
        // A box that does not match gets No for a question, so the code under test is not told to
        // go ahead.
        return kind == BoxKind::Question ? BoxAnswer::No : BoxAnswer::Ok;
    }
    // The first match in the order of the AnswerAll calls wins, and it is not used up.
    for (const Standing& standing : m_standing) {
        if (standing.caption == caption && standing.kind == kind) {
            return standing.answer;
        }
    }
    ADD_FAILURE() << "unexpected box: [" << caption << "] " << text;
    return kind == BoxKind::Question ? BoxAnswer::No : BoxAnswer::Ok;
}

std::optional<std::string> ScriptedWindowSystem::OpenFileDialog(const FileOpenRequest& request) {
    m_fileOpens.push_back(request);
    if (m_fileOpenAnswers.empty()) {
        ADD_FAILURE() << "unexpected file-open dialog: " << request.title;
        return std::nullopt;
    }
    std::optional<std::string> answer = m_fileOpenAnswers.front();
    m_fileOpenAnswers.pop_front();
    return answer;
}

void ScriptedWindowSystem::OpenHelp(const std::string& helpFile, int context) {
    m_help.emplace_back(helpFile, context);
}

void ScriptedWindowSystem::WhenShown(Dialog& dialog, std::function<void()> act) {
    m_shown.WhenShown(dialog, std::move(act));
}

int ScriptedWindowSystem::RunModal(Dialog& dialog) {
    ++m_modalRuns;
    dialog.Initialize();
    for (const auto& act : m_shown.TakeWhenShown(dialog)) {
        // An act may close the dialog; those after it are then skipped.
        if (dialog.IsOpen()) {
            act();
        }
    }
    if (m_runModal) {
        // Called even if an act has already closed the dialog, so the function must allow for
        // that.
        return m_runModal(dialog);
    }
    dialog.PressEscape();
    return dialog.EndCode();
}

}  // namespace morvane::test
