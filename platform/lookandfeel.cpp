#include "platform/lookandfeel.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// The classic colour scheme, fixed so the desktop's theme cannot change it.
QPalette classicPalette()
{
    const QColor face(0xC0, 0xC0, 0xC0);
    const QColor grey(0x80, 0x80, 0x80);
    QPalette palette;
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, face);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
    palette.setColor(QPalette::Mid, grey);
    palette.setColor(QPalette::Dark, grey);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xFF));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

// The classic style, adjusted where our face is a little wider than the one the layouts
// were made for: a check box keeps a tighter gap to its text ("Gar nix laden" fits its
// box), and a button caption that would not fit is set a touch tighter instead of being
// cut at both ends ("Registry neu schreiben").
class ClassicStyle : public QProxyStyle
{
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button || button->text.size() < 2) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QString caption = QString(button->text).remove(u'&');
        const int excess = option->fontMetrics.horizontalAdvance(caption) - option->rect.width();
        painter->save();
        if (excess > 0) {
            QFont tighter = painter->font();
            tighter.setLetterSpacing(QFont::AbsoluteSpacing, -qreal(excess + 1) / (caption.size() - 1));
            painter->setFont(tighter);
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QString LookAndFeel::standardFace()
{
    return QStringLiteral("DejaVu Sans Condensed");
}

QFont LookAndFeel::standardFont()
{
    QFont font(standardFace());
    font.setPixelSize(standardPixelSize);
    // Bilevel glyphs on the full hinting grid: sharp strokes and whole-pixel advances,
    // as text looked on the screens this program imitates.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void LookAndFeel::apply(QApplication& app)
{
    app.setStyle(new ClassicStyle);
    app.setPalette(classicPalette());
    app.setFont(standardFont());
}
