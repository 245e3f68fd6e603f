#pragma once
// Drive list of a folder browser: the file-system roots ("/" on Linux, "C:/", "D:/" … elsewhere).
#include <QComboBox>
#include <QString>

namespace korvane::ui {

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // The chosen root, as listed ("/").
    QString drive() const;
    // Chooses a root by its name, without regard to case or a trailing separator ("c:", "C:\",
    // "/"); a path chooses the root it lies on. False for an unknown drive, nothing changes.
    bool setDrive(const QString &drive);
    // Lists the roots again, keeping the chosen one when it is still there.
    void refresh();

signals:
    // Only when the chosen drive actually changes, by code or by the user.
    void driveChanged(const QString &drive);

private:
    void fill();
    void chosen();

    QString last_;
};

} // namespace korvane::ui
