#pragma once

#include <QStringList>
#include <QWidget>

class QSvgRenderer;

// The explanatory picture at the top of the small windows: an icon, a heading and a few lines,
// white on a steel-blue panel.
class Banner : public QWidget
{
    Q_OBJECT
public:
    Banner(const QString &name, const QString &icon, const QString &heading, const QStringList &lines,
           QWidget *parent);

    // A white band with dark text instead of the steel-blue panel.
    void setOnWhite(bool onWhite);

    // What the banner reads: a screen reader is told the heading as its name, the lines as its
    // description.
    QString heading() const { return m_heading; }
    QString lines() const { return m_lines.join(u' '); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_icon;
    QString m_heading;
    QStringList m_lines;
    bool m_onWhite = false;
};
