#pragma once

#include <QString>

// The message boxes of the program. Windows call the free functions below; the desktop program installs
// boxes, tests install a scripted implementation that records each message and answers from a queue.
class TMessages {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~TMessages() = default;
    virtual void error(const QString& text) = 0;       // error icon, OK
    virtual void information(const QString& text) = 0; // information icon, OK
    virtual void plain(const QString& text) = 0;       // no icon, OK
    virtual bool askYesNo(const QString& text) = 0;    // confirmation icon, Yes/No; true on Yes
    virtual Answer askYesNoCancel(const QString& text) = 0;
};

namespace Msg {
// Installs the implementation in use; the previous one is returned. Not owned.
TMessages* install(TMessages* messages);
TMessages& current();

inline void error(const QString& text) {
    current().error(text);
}
inline void information(const QString& text) {
    current().information(text);
}
inline void plain(const QString& text) {
    current().plain(text);
}
inline bool askYesNo(const QString& text) {
    return current().askYesNo(text);
}
inline TMessages::Answer askYesNoCancel(const QString& text) {
    return current().askYesNoCancel(text);
}
} // namespace Msg

// Texts shared by several windows.
namespace Texts {
inline const QString NothingSelected = QStringLiteral("Не выбрана ни одна запись!");
inline const QString DeleteRecord = QStringLiteral("Удалить запись?");
inline const QString NoData = QStringLiteral("Нет данных");
} // namespace Texts
