#pragma once

#include <QWidget>

// The decorative picture that fills the main window.
class MainPicture : public QWidget {
    Q_OBJECT
public:
    explicit MainPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
