#include "ui/Look.h"

#include "reports/Report.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

namespace look {

void applyProgramWide()
{
    report::registerFontSubstitutes();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt's own dialogs (message-box buttons, print dialog, preview toolbar) speak Italian too.
    static QTranslator *qtItalian = nullptr;
    if (!qtItalian && QCoreApplication::instance()) {
        qtItalian = new QTranslator(QCoreApplication::instance());
        if (qtItalian->load(QLocale(QLocale::Italian, QLocale::Italy), u"qtbase"_qs, u"_"_qs,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtItalian);
    }
}

QFont font(const QString &family, qreal pointSize, bool bold, bool italic)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void setHandCursor(QWidget *w) { w->setCursor(Qt::PointingHandCursor); }

void makeFixed(QWidget *w, const QString &caption, QSize clientSize)
{
    w->setWindowTitle(caption);
    w->setWindowFlags((w->windowFlags() & Qt::WindowType_Mask) | Qt::MSWindowsFixedSizeDialogHint |
                      Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setFixedSize(clientSize);
}

void centre(QWidget *w, const QWidget *on)
{
    const QRect area = on ? on->frameGeometry() : w->screen()->availableGeometry();
    QRect r = w->frameGeometry();
    r.moveCenter(area.center());
    w->move(r.topLeft());
}

} // namespace look

namespace {
void paintGradient(QWidget *w, const QColor &top = look::kSteelBlue, const QColor &bottom = Qt::white)
{
    QPainter p(w);
    QLinearGradient g(0, 0, 0, w->height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(w->rect(), g);
}
} // namespace

namespace {
// A fixed window has no minimise button, but a window manager may draw one all the same. Minimised,
// the window would leave nothing on screen to bring it back (a modal one blocking the program too),
// so it comes back at once.
void undoMinimise(QWidget *w, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && w->isMinimized())
        QTimer::singleShot(0, w, [w] { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); });
}
} // namespace

void GradientWidget::paintEvent(QPaintEvent *) { paintGradient(this); }

WorkWindow::WorkWindow(const QString &caption, QWidget *parent)
    : GradientWidget(parent), m_panel(new QWidget(this))
{
    setWindowTitle(caption);
    m_panel->setObjectName(u"panSfondo"_qs);
    m_panel->setFixedSize(look::kPanelSize);
    resize(look::kDesignClientSize);
}

void WorkWindow::resizeEvent(QResizeEvent *event)
{
    GradientWidget::resizeEvent(event);
    m_panel->move(qMax(0, (width() - m_panel->width()) / 2), qMax(0, (height() - m_panel->height()) / 2));
}

FixedWindow::FixedWindow(const QString &caption, QSize clientSize) : GradientWidget(nullptr)
{
    look::makeFixed(this, caption, clientSize);
    look::centre(this);
}

void FixedWindow::changeEvent(QEvent *event)
{
    GradientWidget::changeEvent(event);
    undoMinimise(this, event);
}

FixedDialog::FixedDialog(const QString &caption, QSize clientSize, QWidget *parent) : QDialog(parent)
{
    look::makeFixed(this, caption, clientSize);
}

void FixedDialog::paintEvent(QPaintEvent *) { paintGradient(this, m_top, m_bottom); }

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The dialog's own commands end it with done(), which sends no close event.
void FixedDialog::closeEvent(QCloseEvent *event) { event->ignore(); }

void FixedDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    undoMinimise(this, event);
}

void FixedDialog::setGradient(const QColor &top, const QColor &bottom)
{
    m_top = top;
    m_bottom = bottom;
    update();
}
