/*
 * Encodes text as a QR code, paints it into a square image and shows that image as the label's
 * pixmap.
 */
#include "presentation/widgets/qr_code_widget.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace lirma {

QImage QrCodeWidget::render(const QString& data, int size, int margin) {
    const QByteArray bytes = data.toUtf8();
    // Version 0 lets the library pick the smallest version that fits; the deleter frees the code
    // on each way out.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                          0, QR_ECLEVEL_M),
        &QRcode_free);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!code) return {};
    const int modules = code->width;
    // Whole pixels per module keep the edges sharp for scanners; the rest widens the margin.
    const int module = std::max(1, (size - 2 * margin) / modules);
    // At size 220 with margin 10, 29 modules get 200 / 29 = 6 pixels each, and the offset is (220
    // - 174) / 2 = 23.
    const int offset = (size - module * modules) / 2;
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit holds the colour, 1 for black; the others describe the module's role.
            if (code->data[y * modules + x] & 1)
                painter.fillRect(offset + x * module, offset + y * module, module, module,
                                 Qt::black);
        }
    }
    return image;
}

QrCodeWidget::QrCodeWidget(const QString& data, int size, QWidget* parent)
    : QLabel(parent), image_(render(data, size)) {
    setObjectName("qrCode");
    setFixedSize(size, size);
    setPixmap(QPixmap::fromImage(image_));
    setAccessibleName(tr("QR code"));
}

}  // namespace lirma
