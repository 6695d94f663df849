#pragma once

#include "checks/Verdicts.h"
#include "ui/Look.h"

class QLineEdit;
class QPushButton;

// The common shape of the four identifier checks: a picture, a prompt, one box, "Controlla" and
// "Chiudi". A verdict closes the window; a value that cannot be checked keeps it open.
class CheckWindow : public FixedDialog
{
    Q_OBJECT
public:
    enum Typing
    {
        Capitals = 1,
        DigitsOnly = 2
    };

    struct Design
    {
        QString caption;
        QSize size;
        QString icon;
        QString heading;
        QString prompt;
        QString boxName;
        int maxLength;
        int typing;
        Verdict (*judge)(const QString &);
    };

    CheckWindow(const Design &design, QWidget *parent);

    // The opener hands the value in before showing the window.
    void setValue(const QString &value);
    QLineEdit *box() const { return m_box; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void check();

    Verdict (*m_judge)(const QString &);
    QLineEdit *m_box;
};
