#pragma once
// Gives a test program user folders of its own, so that options and recent files never touch the
// real ones, and loads the instrument table the build staged.

#include "interfaces/sharedtab/Instruments.h"

#include <QTemporaryDir>
#include <QtGlobal>

class TestFolders {
public:
    TestFolders()
    {
        qputenv("XDG_CONFIG_HOME", (m_root.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_root.path() + QStringLiteral("/data")).toLocal8Bit());
        LoadInstruments();
    }
    QString Path() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};
