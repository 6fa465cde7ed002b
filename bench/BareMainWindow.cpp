// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows an empty main window
// and ends once it is on screen, as `entiva --exit-when-shown` does.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    return 0;
}
