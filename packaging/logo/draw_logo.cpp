// Draws the program's logo (about window) and its icons. Build and run by hand:
//   g++ -std=c++20 -fPIC draw_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_logo
//   QT_QPA_PLATFORM=offscreen /tmp/draw_logo <repo>
// The art: a night-blue tile with a day curve of light (dim intervals, bright peaks) over five
// lamp bars in the lamp colours of the chart.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

static QImage Draw(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 150.0, size / 150.0);

    QLinearGradient bg(0, 0, 0, 150);
    bg.setColorAt(0, QColor(18, 40, 88));
    bg.setColorAt(1, QColor(8, 18, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(4, 4, 142, 142), 24, 24);

    // The day curve: low intervals with short peaks, rising in the morning, falling at night.
    QPainterPath curve;
    auto level = [](double x) {
        const double day = std::sin((x - 14) / 122.0 * M_PI);
        const double envelope = std::max(0.0, day);
        const double peaks = std::pow(std::max(0.0, std::sin(x / 122.0 * 4 * 2 * M_PI)), 12);
        return 96 - envelope * (26 + 34 * peaks);
    };
    curve.moveTo(14, level(14));
    for (double x = 14; x <= 136; x += 0.5)
        curve.lineTo(x, level(x));
    QPen light(QColor(255, 214, 90), 4.5);
    light.setCapStyle(Qt::RoundCap);
    light.setJoinStyle(Qt::RoundJoin);
    p.setPen(light);
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    const QColor lamps[5] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 128, 0), QColor(255, 255, 0),
                             QColor(0, 255, 0)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(lamps[i]);
        p.drawRoundedRect(QRectF(22 + i * 22, 108, 18, 22), 4, 4);
    }
    p.end();
    return img;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    Draw(150).save(root + "/ui/images/logo.png");
    Draw(256).save(root + "/ui/images/icon.png");
    for (int s : {48, 128, 256})
        Draw(s).save(root + QStringLiteral("/packaging/icons/%1x%1/lx751.png").arg(s));
    return 0;
}
