#include "capturesound/CaptureSoundServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {
PulseAudioServer *theServer = nullptr;
}

PulseAudioServer *captureSoundServer()
{
    return theServer;
}

// The sound server comes first: Qt Multimedia connects to the one PULSE_SERVER names when it
// first looks for devices, and keeps that connection for the process.
int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<PulseAudioServer> server;
    if (!listing) {
        PulseAudioServer::Options options;
        options.monitorAsDefaultSource = true;
        server = std::make_unique<PulseAudioServer>(options);
        theServer = server.get();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
