// The floor under the program's start-up: the least a Qt Widgets program with
// a title bar of its own does to open its window. A frameless window of the
// program's size registers the face it ships (a resource, as the program's
// faces are) and draws its title with it in a bar of its own.
// bench/startup.sh and bench/startup_instructions.sh measure quorvantel
// against it.

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow : public QWidget
{
public:
    FloorWindow()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setWindowTitle(QStringLiteral("Ulvo"));
        resize(1550, 800);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QRect bar(0, 0, width(), 34);
        painter.fillRect(bar, QColor(0xF3, 0xF5, 0xF8));
        QFont font(QStringLiteral("Inter"));
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor(0x26, 0x2A, 0x30));
        painter.drawText(bar.adjusted(40, 0, 0, -1), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Inter-SemiBold.otf")) < 0) {
        qCritical("The shipped face could not be loaded");
        return 1;
    }
    FloorWindow window;
    window.show();
    return app.exec();
}
