#pragma once

#include <QImage>
#include <QLabel>

namespace lirma {

// A QR code (error correction M, version chosen from the data) of the exact data text:
// black modules on white, 220 px square with a margin of at least 10 px.
class QrCodeWidget : public QLabel {
    Q_OBJECT
public:
    explicit QrCodeWidget(const QString& data, int size = 220, QWidget* parent = nullptr);

    // The rendered code; an empty image when the data cannot be encoded.
    static QImage render(const QString& data, int size = 220, int margin = 10);
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

}  // namespace lirma
