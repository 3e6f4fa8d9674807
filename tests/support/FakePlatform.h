#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "platform/PlatformServices.h"

namespace tessimor {

// PlatformServices for tests: open dialogs answer from a queue (an empty queue cancels),
// and every message, dialog, help call, pointer change and end of the program is recorded.
class FakePlatform final : public PlatformServices {
  public:
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
        PointerShape pointer;       // the pointer while the box was shown
        bool runUnderWay;           // a SIGTERM would have undone a run while it was shown
        bool yesIsDefault = false;  // a question: Return answers Yes
    };
    struct HelpCall {
        QString helpFile;
        int context;
        int command;
    };

    // The next open dialog confirms `path`.
    void Choose(const QString& path) { answers.push_back(path); }
    // The next open dialog is cancelled.
    void Cancel() { answers.push_back(std::nullopt); }

    void ShowMessage(QWidget* parent, const QString& text, const QString& title,
                     MessageIcon icon) override;
    // Records the question and answers from `yesNoAnswers` (No once they run out).
    bool AskYesNo(QWidget* parent, const QString& text, const QString& title,
                  bool yesIsDefault) override;
    std::optional<QString> GetOpenFileName(QWidget* parent,
                                           const OpenFileRequest& request) override;
    // The separator dialog: the next answer of `separatorAnswers` (cancelled when none).
    std::optional<QString> EditSeparator(QWidget* parent, const QString& text) override;
    // The group pattern dialog: the next answer of `patternAnswers` (cancelled when none).
    std::optional<QString> EditGroupPattern(QWidget* parent, const QString& pattern,
                                            Encoding encoding) override;
    void ShowHelp(QWidget* parent, const QString& helpFile, int context, int command) override;
    void SetPointer(PointerShape shape) override;
    void EndProgram() override { ++endProgramCalls; }
    // `now` once it is set, else the system clock's time.
    QDateTime CurrentDateTime() const override {
        return now.isValid() ? now : QDateTime::currentDateTime();
    }
    QDateTime now;

    std::deque<std::optional<QString>> answers;
    // Called with the path each time an open dialog confirms one, before it returns.
    std::function<void(const QString&)> afterChoice;
    std::vector<OpenFileRequest> requests;
    std::vector<Message> messages;
    std::deque<bool> yesNoAnswers;
    std::vector<Message> questions;
    std::vector<HelpCall> helpCalls;
    std::deque<std::optional<QString>> separatorAnswers;
    std::deque<std::optional<QString>> patternAnswers;
    std::vector<QString> patternsShown;    // the pattern each group pattern dialog opened with
    std::vector<QString> separatorsShown;  // the text each separator dialog opened with
    std::vector<PointerShape> pointers;    // every shape set, in order
    PointerShape pointer = PointerShape::Default;
    int endProgramCalls = 0;
};

}  // namespace tessimor
