#pragma once

#include "QtPrinting.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>

// Stands in for message boxes, file dialogs and modal windows while it lives.
// Every message is recorded; each is answered with the next queued answer, or with 0 (OK)
// when none is queued. A modal window is shown not modal and handed to the next queued
// driver, which must close it (or return a result code); without a driver it is rejected.
class ScriptedDialogs
{
public:
    struct Message
    {
        QString text;
        int style = 0;
        QString title;
    };

    ScriptedDialogs();
    ~ScriptedDialogs();

    void QueueAnswer(int answer) { answers.push_back(answer); }
    void QueueFileName(const QString &name) { fileNames.push_back(name); }
    void QueueModal(std::function<int(QDialog *)> driver) { modalDrivers.push_back(driver); }
    // Drops drivers queued for windows that never opened.
    void DropUnusedModals() { modalDrivers.clear(); }

    const QVector<Message> &Messages() const { return messages; }
    // The folder each file dialog started in, in order.
    const QStringList &FileDialogFolders() const { return fileDialogFolders; }
    QStringList MessageTexts() const;
    QString LastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void ClearMessages() { messages.clear(); }
    int LeftoverAnswers() const { return int(answers.size()); }

private:
    QVector<Message> messages;
    std::deque<int> answers;
    std::deque<QString> fileNames;
    QStringList fileDialogFolders;
    std::deque<std::function<int(QDialog *)>> modalDrivers;
};
