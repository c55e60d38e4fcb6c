# Precompiled headers for the libraries: the standard library and Qt headers that nearly
# every file includes are parsed once per kind of library instead of once per file (it
# halves a library file's compile time). The test programs have none: with gtest and gmock
# in it the header took longer to load than their files took to parse; their files are
# compiled in batches instead (ZELVIO_UNITY_TESTS).
#
# zelvio_precompile(<target> CORE|WIDGETS)
#   CORE     libraries without windows (Qt Core only)
#   WIDGETS  libraries with windows
# The first target of a kind builds the header; the others reuse it. GCC uses a header only
# where the options and the macros it reads are the same (CMake adds -Winvalid-pch, which says
# where it is not).
option(ZELVIO_PCH "Precompile the common headers of the libraries" ON)

set(ZELVIO_PCH_CORE
    <algorithm> <array> <cstdint> <functional> <memory> <optional> <string> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QString> <QStringList> <QTimer> <QVariant>)
set(ZELVIO_PCH_WIDGETS ${ZELVIO_PCH_CORE}
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel> <QLineEdit>
    <QPainter> <QPushButton> <QWidget>)

function(zelvio_precompile target kind)
    if(NOT ZELVIO_PCH)
        return()
    endif()
    get_property(donor GLOBAL PROPERTY ZELVIO_PCH_DONOR_${kind})
    if(donor)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    else()
        target_precompile_headers(${target} PRIVATE ${ZELVIO_PCH_${kind}})
        set_property(GLOBAL PROPERTY ZELVIO_PCH_DONOR_${kind} ${target})
    endif()
endfunction()
