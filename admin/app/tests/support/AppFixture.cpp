/*
 * Test doubles that record each request and reply from preset values, plus the fixture constructor
 * that starts the main form.
 */
#include "AppFixture.h"

namespace apptest {

std::optional<std::string> ScriptedDialogs::next()
{
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::openFile(const editors::FileDialogSetup& setup)
{
    opened.push_back(setup);
    return next();
}

std::optional<std::string> ScriptedDialogs::saveFile(const editors::FileDialogSetup& setup)
{
    saved.push_back(setup);
    return next();
}

bool RecordingPrograms::start(const std::vector<std::string>& arguments)
{
    started.push_back(arguments);
    // Recorded first in either case; with really set, the program is actually started and its own
    // result returned.
    if (really) return app::SystemPrograms().start(arguments);
    return startable;
}

MainFixture::MainFixture()
{
    // Installed before start(), so launches are recorded from the outset.
    doc.setTextEditorLauncher([this](const std::string& path) { editorFiles.push_back(path); });
    main.start();
}

} // namespace apptest
