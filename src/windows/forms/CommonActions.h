#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The actions every window carries, with their fixed captions, hints, images and keys.
enum class CommonAction { Enter, Cancel, Add, Edit, Del, Save, Print, Import, Export, Designer, CreateNorm };

struct CommonActionInfo {
    CommonAction action;
    const char* objectName; // acEnter, acCancel, ...
    QString caption;
    QString hint;
    int image;
    QList<QKeySequence> keys;
};

const QList<CommonActionInfo>& commonActions();
