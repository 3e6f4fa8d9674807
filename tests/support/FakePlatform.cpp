/*
 * Records what each platform call was shown and answers dialogs from scripted queues: each call
 * appends to its record and then takes the front of its deque, and an empty deque means cancel, or
 * No for a question. Messages and questions also capture the current pointer shape, the last one
 * given to SetPointer, together with SessionEnd::RunUnderWay() at the moment the box appeared. A
 * confirmed open dialog calls the afterChoice hook before it returns the path.
 */
#include "tests/support/FakePlatform.h"

#include "platform/SessionEnd.h"

namespace tessimor {

void FakePlatform::ShowMessage(QWidget* parent, const QString& text, const QString& title,
                               MessageIcon icon) {
    (void)parent;
    messages.push_back(Message{text, title, icon, pointer, SessionEnd::RunUnderWay()});
}

bool FakePlatform::AskYesNo(QWidget* parent, const QString& text, const QString& title,
                            bool yesIsDefault) {
    (void)parent;
    questions.push_back(
        Message{text, title, MessageIcon::None, pointer, SessionEnd::RunUnderWay(), yesIsDefault});
    // With no answer queued, the question is answered No.
    if (yesNoAnswers.empty()) {
        return false;
    }
    const bool yes = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return yes;
}

std::optional<QString> FakePlatform::GetOpenFileName(QWidget* parent,
                                                     const OpenFileRequest& request) {
    (void)parent;
    // The request is recorded even when no answer is queued, so tests can count how many dialogs
    // opened.
    requests.push_back(request);
    if (answers.empty()) {
        return std::nullopt;
    }
    // A queued nullopt is a cancel; it is removed like a confirmation, so the next dialog takes
    // the next answer.
    const bool confirmed = answers.front().has_value();
    const QString path = answers.front().value_or(QString());
    answers.pop_front();
    if (!confirmed) {
        return std::nullopt;
    }
    // The hook runs after the answer is taken and before the caller sees the path, so a test can
    // act at that moment.
    if (afterChoice) {
        afterChoice(path);
    }
    return path;
}

std::optional<QString> FakePlatform::EditGroupPattern(QWidget* parent, const QString& pattern,
                                                      Encoding encoding) {
    (void)parent;
    (void)encoding;
    patternsShown.push_back(pattern);
    if (patternAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<QString> answer = patternAnswers.front();
    patternAnswers.pop_front();
    return answer;
}

std::optional<QString> FakePlatform::EditSeparator(QWidget* parent, const QString& text) {
    (void)parent;
    separatorsShown.push_back(text);
    if (separatorAnswers.empty()) {
        return std::nullopt;
    }
    const bool confirmed = separatorAnswers.front().has_value();
    const QString edited = separatorAnswers.front().value_or(QString());
    separatorAnswers.pop_front();
    // A queued nullopt cancels the dialog, just as an empty queue does.
    return confirmed ? std::optional<QString>(edited) : std::nullopt;
}

void FakePlatform::ShowHelp(QWidget* parent, const QString& helpFile, int context, int command) {
    (void)parent;
    helpCalls.push_back(HelpCall{helpFile, context, command});
}

void FakePlatform::SetPointer(PointerShape shape) {
    pointer = shape;
    // pointer holds the shape now in force, while pointers keeps the whole history.
    pointers.push_back(shape);
}

}  // namespace tessimor
