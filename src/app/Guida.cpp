/*
 * Builds the help dialog with a placeholder title and an empty text. showGuide fills both from a
 * GuideText and runs the dialog modally on the stack, so the caller chooses the topic and the
 * window lasts only for that exec.
 */
#include "app/Guida.h"

#include "app/GuideTexts.h"
#include "app/OpenURL.h"
#include "ui/Banner.h"
#include "ui/Link.h"
#include "ui/Widgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmGuida::TfrmGuida(ProgramFolder folder, QWidget *parent)
    : FixedDialog(u" Guida all'utilizzo del software"_qs, {670, 572}, parent)
{
    setObjectName(u"frmGuida"_qs);
    setGradient(QColor(0xBF, 0xD8, 0xEF), Qt::white);
    auto *banner = new Banner(u"imgLogo"_qs, u"guida"_qs, u"Guida all'utilizzo del software"_qs, {}, this);
    banner->setOnWhite(true);
    banner->setGeometry(0, 0, 670, 76);

    lblTitolo = new QLabel(u"Argomento della guida."_qs, this);
    lblTitolo->setObjectName(u"lblTitolo"_qs);
    lblTitolo->setFont(look::font(u"Arial"_qs, 16, true));
    lblTitolo->setStyleSheet(u"color: #DC143C;"_qs);
    lblTitolo->setGeometry(16, 84, 638, 32);

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(u"txtGuida"_qs);
    txtGuida->setReadOnly(true);
    // The keyboard moves through the text (the arrows, Page Down, Ctrl+End), as a screen reader reads
    // it, and Tab goes on to the link.
    txtGuida->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtGuida->setTabChangesFocus(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(look::font(u"Verdana"_qs, 12, true));
    txtGuida->setGeometry(16, 122, 638, 372);

    auto *pdf =
        new Link(u"imgPDF"_qs, u"documento"_qs, u"lnkWeb"_qs, u"Visualizza guida in formato PDF"_qs, this);
    pdf->setGeometry(16, 510, 420, 40);
    // The folder is copied into the lambda because the constructor's parameter is gone by the time
    // the link is clicked. The quotes around the path are removed again by TMisc::Open.
    connect(pdf, &Link::clicked, this,
            [folder] { TMisc::Open(u'"' + folder.programFile(files::kGuide) + u'"'); });

    QPushButton *close = widgets::button(this, u"btnChiudi"_qs, u"Chiudi"_qs, {530, 508, 124, 42});
    // Accepting ends exec in showGuide, which then destroys the window.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void showGuide(const ProgramFolder &folder, const GuideText &topic, QWidget *parent)
{
    TfrmGuida window(folder, parent);
    // The title and text are set after construction and before exec, so the dialog opens already
    // on this topic.
    window.lblTitolo->setText(topic.title);
    window.txtGuida->setPlainText(topic.body);
    window.exec();
}
