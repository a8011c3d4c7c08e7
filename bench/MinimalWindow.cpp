// The launcher benchmark's baseline: a Qt program that shows one empty window of the launcher's
// size and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ソラメク"));
    window.resize(784, 511);
    window.show();
    return app.exec();
}
