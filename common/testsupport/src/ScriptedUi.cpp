/*
 * Stands in for a person at the screen: each request is recorded and answered at once from the
 * front of its queue, so a test fills the queues beforehand and inspects the records afterwards.
 * Message boxes, input boxes and logins have separate queues, and their relative order is not
 * checked. An empty queue is no error but selects a fallback.
 */
#include "testsupport/ScriptedUi.h"

namespace testsupport {

namespace {

// defaultButton counts from 0, and a number without a button of its own falls back to the first:
// for YesNoCancel, 2 gives Cancel, 1 gives No and 5 gives Yes.
common::Answer DefaultAnswer(const common::MessageBoxRequest& request)
{
    using common::Answer;
    switch (request.buttons) {
    case common::MessageButtons::Ok:
        return Answer::Ok;
    case common::MessageButtons::OkCancel:
        return request.defaultButton == 1 ? Answer::Cancel : Answer::Ok;
    case common::MessageButtons::YesNo:
        return request.defaultButton == 1 ? Answer::No : Answer::Yes;
    case common::MessageButtons::YesNoCancel:
        return request.defaultButton == 2   ? Answer::Cancel
               : request.defaultButton == 1 ? Answer::No
                                            : Answer::Yes;
    }
    return Answer::Ok;
}

} // namespace

common::Answer ScriptedUi::messageBox(const common::MessageBoxRequest& request)
{
    common::Answer answer = DefaultAnswer(request);
    // A box with just an OK button uses up no scripted answer. With answers holding No, an Ok box
    // followed by a YesNo box returns Ok, then No. The scripted answer is not checked against the
    // buttons shown.
    if (request.buttons != common::MessageButtons::Ok && !answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    boxes.push_back({request, answer});
    return answer;
}

std::optional<std::string> ScriptedUi::inputBox(std::string_view prompt, std::string_view,
                                                std::string_view defaultText)
{
    inputPrompts.emplace_back(prompt);
    if (inputs.empty()) return std::string(defaultText);
    // An entry may be nullopt and is passed on as such, unlike an empty queue, which gives the
    // default text.
    std::optional<std::string> typed = inputs.front();
    inputs.pop_front();
    return typed;
}

std::optional<common::LoginAnswer> ScriptedUi::loginBox(const common::LoginRequest& request)
{
    loginRequests.push_back(request);
    if (logins.empty()) return std::nullopt;
    std::optional<common::LoginAnswer> answer = logins.front();
    logins.pop_front();
    return answer;
}

// Calls nest: true, true, false, false leaves waitDepth at 0 and waitPointers at 2, so a depth
// other than 0 at the end shows an unbalanced pair.
void ScriptedUi::setWaitPointer(bool busy)
{
    if (busy) {
        ++waitDepth;
        ++waitPointers;
    } else {
        --waitDepth;
    }
}

std::vector<std::string> ScriptedUi::texts() const
{
    std::vector<std::string> result;
    for (const ShownBox& box : boxes) result.push_back(box.request.text);
    return result;
}

std::vector<std::string> ScriptedUi::titledTexts() const
{
    std::vector<std::string> result;
    for (const ShownBox& box : boxes) result.push_back(box.request.title + ": " + box.request.text);
    return result;
}

} // namespace testsupport
