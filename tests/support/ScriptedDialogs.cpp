/*
 * Installs a DialogResponder whose three callbacks read and pop queues owned by this object, and
 * clears it in the destructor. The lambdas capture this, so the object must outlive every dialog
 * shown meanwhile.
 */
#include "ScriptedDialogs.h"

#include "platform/MessageBox.h"

ScriptedDialogs::ScriptedDialogs()
{
    DialogResponder responder;
    responder.message = [this](const QString &text, int style, const QString &title) {
        messages.push_back({text, style, title});
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    };
    // The starting folder is recorded even when no name is queued, and the empty name is returned
    // then.
    responder.openFileName = [this](const QString &, const QString &folder) {
        fileDialogFolders << folder;
        if (fileNames.empty())
            return QString();
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    };
    responder.modal = [this](QDialog *dialog) {
        if (modalDrivers.empty())
            return int(QDialog::Rejected);
        // Popped before it runs, so a modal window opened by the driver gets the next queued
        // driver.
        auto driver = modalDrivers.front();
        modalDrivers.pop_front();
        return driver(dialog);
    };
    SetDialogResponder(responder);
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogResponder({});
}

QStringList ScriptedDialogs::MessageTexts() const
{
    QStringList texts;
    for (const Message &message : messages)
        texts << message.text;
    return texts;
}
