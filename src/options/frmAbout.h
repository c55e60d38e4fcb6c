#pragma once

#include "platform/shell/DesktopTools.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The about box: title, version, the logo, a hint, the speed figure measured as it opens,
// and a button that starts the desktop's system information tool.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    struct Services {
        std::function<qint64()> clockMs;
        std::function<void()> processEvents;
        DesktopToolRunner tools;
        // The web page the pictures and the link open; only an https address is a link.
        QString productsPage;
    };

    explicit frmAbout(Services services, QWidget *parent = nullptr);

    void Form_Load();
    void CaricaCaptionEMenu();
    void Test_Timers();
    void StartSysInfo();

    QLabel *Picture1 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCPU = nullptr;
    QLabel *lblUse = nullptr;
    QLabel *lblLink = nullptr;
    QPushButton *cmdSysInfo = nullptr;
    QPushButton *cmdOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasLink() const;

    Services m_services;
};
