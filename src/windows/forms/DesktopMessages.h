/*
 * Implements the message interface with modal boxes, so code that knows only TMessages can report
 * and ask questions.
 */
#pragma once

#include "windows/service/Messages.h"

// The message boxes of the desktop program.
class DesktopMessages : public TMessages {
public:
    void error(const QString& text) override;
    void information(const QString& text) override;
    void plain(const QString& text) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
};
