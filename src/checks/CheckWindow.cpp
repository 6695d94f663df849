/*
 * Builds the shared check dialog from a Design and runs its judge when Controlla is pressed. The
 * layout is computed from the design's size, and the box gets the design's name, length limit and
 * typing filters. check turns the judge's Verdict into a message box. It then either keeps the
 * dialog open or accepts it.
 */
#include "checks/CheckWindow.h"

#include "ui/Accessibility.h"
#include "ui/Banner.h"
#include "ui/DigitsOnlyTyping.h"
#include "ui/EnterChain.h"
#include "ui/FocusHighlight.h"
#include "ui/MessageBox.h"
#include "ui/TypingLimit.h"
#include "ui/UpperCaseTyping.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

CheckWindow::CheckWindow(const Design &design, QWidget *parent)
    : FixedDialog(design.caption, design.size, parent), m_judge(design.judge), m_box(new QLineEdit(this))
{
    const int width = design.size.width();
    const int bottom = design.size.height();
    (new Banner(u"imgLogo"_qs, design.icon, design.heading, {}, this))->setGeometry(8, 8, width - 16, 76);

    auto *prompt = new QLabel(design.prompt, this);
    prompt->setObjectName(u"lblTitolo"_qs);
    prompt->setFont(look::font(u"Arial"_qs, 12));
    prompt->setWordWrap(true);
    prompt->setGeometry(14, 90, width - 28, 40);

    m_box->setObjectName(design.boxName);
    accessibility::nameBox(m_box, design.prompt);
    m_box->setFont(look::font(u"Courier New"_qs, 20, true));
    limitTyping(m_box, design.maxLength);
    m_box->setGeometry(14, 134, width - 28, 44);
    focus::addHighlightRectangle(m_box);
    if (design.typing & Capitals)
        upperCaseWhileTyping(m_box);
    if (design.typing & DigitsOnly)
        digitsOnlyTyping(m_box);

    // Buttons are placed from the right and bottom edges; for a 519 by 254 window, Controlla sits
    // at x 251 and Chiudi at x 381, both at y 196.
    QPushButton *controlla =
        widgets::button(this, u"btnControlla"_qs, u"Controlla"_qs, {width - 268, bottom - 58, 124, 42});
    QPushButton *chiudi =
        widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {width - 138, bottom - 58, 124, 42});
    setTabOrder(m_box, controlla);
    setTabOrder(controlla, chiudi);
    enterkey::moveTo(m_box, controlla);
    connect(controlla, &QPushButton::clicked, this, &CheckWindow::check);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);
    look::centre(this);
}

void CheckWindow::setValue(const QString &value) { putText(m_box, value); }

void CheckWindow::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    m_box->setFocus();
}

void CheckWindow::check()
{
    const Verdict verdict = m_judge(m_box->text());
    switch (verdict.kind) {
    // An incomplete value shows a warning and returns focus to the box, without closing.
    case Verdict::Incomplete:
        MessageBox::warning(this, verdict.message);
        m_box->setFocus();
        return;
    case Verdict::Valid:
        MessageBox::information(this, verdict.message);
        break;
    case Verdict::Wrong:
        MessageBox::warning(this, verdict.message);
        break;
    }
    // Valid and Wrong both end here, so exec reports Accepted either way and only the message
    // tells them apart.
    accept();
}
