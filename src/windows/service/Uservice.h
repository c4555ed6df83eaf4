#pragma once

#include <QString>

// What a list window hands back to its caller: the chosen row's keys and names.
struct TListParams {
    // The caller opens the list to choose a row: only then does it offer Continue. A list opened from the
    // menu is for looking and editing, and chooses nothing.
    bool Picking = false;
    qint32 Key1 = 0, Key2 = 0, Key3 = 0, Key4 = 0, Key5 = 0;
    QString Text1, Text2, Text3, Text4, Text5;
    double Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0, Value5 = 0;
};
