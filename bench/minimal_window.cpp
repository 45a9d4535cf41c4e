// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to open an empty window.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(1550, 800);
    window.show();
    return app.exec();
}
