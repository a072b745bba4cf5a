// Downloads end to end: the frame's receive handler and download timers against the
// logger simulator on a pty.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/mainframe.h"
#include "display/cdtview.h"
#include "display/point_time.h"
#include "document/cdtdoc.h"
#include "link/wire_protocol.h"
#include "link/download_parse.h"
#include "platform/folders.h"
#include "resources/command_ids.h"
#include "platform/whole_file.h"
#include "linked_frame.h"

namespace {

const QString kInterrupted = QStringLiteral("Communication interruption!");
const QString kNoData = QStringLiteral("There is no data in DATALOGGER!");
// A read-out line of the measurement shown before.
const QString kStaleReadout =
    QStringLiteral("Data Point No.:3  Time:07/03/09 14:05:11   CH1: 1.0V");

using testenv::localTime;

// Block requests found in what the logger received: (page, fill) in order.
std::vector<std::pair<int, int>> blockRequests(const QByteArray& received)
{
    std::vector<std::pair<int, int>> out;
    for (qsizetype i = 0; i + 8 <= received.size();) {
        const auto b = [&](qsizetype k) { return static_cast<std::uint8_t>(received[i + k]); };
        if (b(0) == LC_BLOCK) {
            out.emplace_back(b(1) * 256 + b(2), b(3));
            i += 8;
        } else if (b(0) == LC_PROBE) {
            i += 1;
        } else {
            i += 8;
        }
    }
    return out;
}

// The block requests of a finished download, its last one once: the last reply is
// always read a second time, and that request must repeat the one before it.
std::vector<std::pair<int, int>> finishedRequests(const QByteArray& received)
{
    auto out = blockRequests(received);
    EXPECT_GE(out.size(), 2u);
    if (out.size() >= 2) {
        EXPECT_EQ(out.back(), out[out.size() - 2]);
        out.pop_back();
    }
    return out;
}

struct DownloadFixture : LinkedFrameFixture {

    // What the download dialog's Download button does: the download request on COM1.
    void startDownload()
    {
        frame->m_nCommPort = 1;
        frame->m_MSComm.SetCommPort(1);
        ASSERT_TRUE(startTransfer(true));
    }

    bool waitForIdle(int ms = 4000)
    {
        return sim::waitUntil([this] { return frame->m_bTransferMode == 0; }, ms);
    }

    // The previous-measurement file, loaded into a fresh document and view.
    struct Loaded {
        CDTDoc doc;
        ViewState view;
    };
    std::unique_ptr<Loaded> loadPreviousMeasurement()
    {
        auto loaded = std::make_unique<Loaded>();
        const auto bytes = readWholeFile(windowsFolder() + "/PreMeasure529.stdata");
        if (!bytes)
            return nullptr;
        loaded->doc.AddView(&loaded->view);
        loaded->doc.LoadFromBytes(*bytes);
        return loaded;
    }
};

sim::LoggerScenario twoChannels(int samples)
{
    sim::LoggerScenario s;
    for (int n = 0; n < samples; ++n) {
        s.rms.push_back(static_cast<std::int16_t>(2300 + n % 50)); // 230.0 .. 234.9 V
        s.rms.push_back(static_cast<std::int16_t>(10 + n % 7));    // 1.0 .. 1.6 A
    }
    return s;
}

} // namespace

TEST_F(DownloadFixture, download_below_one_block_takes_one_partial_request)
{
    logger->setScenario(twoChannels(10)); // 40 bytes
    view().g_strReadout = kStaleReadout;
    startDownload();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(view().g_strReadout.isEmpty());

    const auto requests = finishedRequests(logger->received());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::make_pair(0, 0x01));
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(view().m_nStoreCount, 10);
    EXPECT_EQ(view().m_nTrCount, 0);
    ASSERT_EQ(doc->m_pCh1Data.size(), 10u);
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[3], 230.3f);
    EXPECT_FLOAT_EQ(doc->m_pCh2Data[6], 1.6f);
    EXPECT_EQ(view().m_strStoreUnit1, "V");
    EXPECT_EQ(view().m_strStoreUnit2, "A");
    const std::time_t start = localTime(2009, 3, 7, 14, 5, 9);
    EXPECT_EQ(view().m_tStoreStart, start);
    EXPECT_EQ(view().m_strCh1Max, "230.9 V @" + formatPointTime(start + 9));
    EXPECT_EQ(view().m_strCh2Max, "1.6 A @" + formatPointTime(start + 6));

    // Store RMS entered: flags, window, band texts; the frame back to idle.
    EXPECT_EQ(frame->m_bStoreRms, 1);
    EXPECT_EQ(frame->m_bStoreTr + frame->m_bEpa + frame->m_bRtRms, 0);
    EXPECT_EQ(view().m_nFirstPoint, 1);
    EXPECT_EQ(view().m_nLastPoint, 10);
    EXPECT_EQ(view().m_recInfo.m_strMode, "STORE RMS");
    EXPECT_EQ(view().m_recInfo.m_strRate, "1 s");
    EXPECT_EQ(view().m_recInfo.m_strCount, "10");
    EXPECT_EQ(frame->m_reception.stage(), DownloadReception::Stage::Idle);
    EXPECT_EQ(frame->m_bDataUnsaved, 1);
    EXPECT_EQ(view().m_nDisplayMode, 1);
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());
    EXPECT_EQ(frame->m_dlgLoading.Result(), 227);
    EXPECT_FALSE(frame->m_MSComm.GetPortOpen());
    EXPECT_TRUE(frame->commandState(ID_STORE_RMS).m_bChecked);
    EXPECT_FALSE(frame->commandState(ID_STORE_TRANSIENT_WAVE).m_bEnabled);

    const auto loaded = loadPreviousMeasurement();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.m_strReadTag, "RMSTRDATA");
    EXPECT_EQ(loaded->doc.m_pCh1Data, doc->m_pCh1Data);
    EXPECT_EQ(loaded->doc.m_pCh2Data, doc->m_pCh2Data);
    EXPECT_EQ(loaded->view.m_strCh1Max, view().m_strCh1Max);
}

TEST_F(DownloadFixture, whole_blocks_need_no_remainder_request)
{
    sim::LoggerScenario s;
    s.valuesPerSample = 1;
    s.ch1Type = 0xFF; // channel 2 only, in volts
    s.ch2Type = 1;
    for (int n = 0; n < 512; ++n)
        s.rms.push_back(static_cast<std::int16_t>(n == 100 || n == 300 ? 2500 : 2200 - n % 3));
    logger->setScenario(s); // 1024 bytes: two whole blocks
    startDownload();
    ASSERT_TRUE(waitForIdle());

    const auto requests = finishedRequests(logger->received());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::make_pair(0, 0xFF));
    EXPECT_EQ(requests[1], std::make_pair(2, 0xFF));
    EXPECT_EQ(view().m_nStoreCount, 512);
    EXPECT_TRUE(doc->m_pCh1Data.empty());
    EXPECT_FLOAT_EQ(doc->m_pCh2Data[511], 220.0f - 0.1f * (511 % 3));

    // Ties: the later of the two 250.0 samples, and the last 219.8.
    const std::time_t start = view().m_tStoreStart;
    EXPECT_EQ(view().m_strCh2Max, "250.0 V @" + formatPointTime(start + 300));
    EXPECT_EQ(view().m_strCh2Min, "219.8V @" + formatPointTime(start + 509));
    // One channel: both channels' limits are the present one's.
    EXPECT_EQ(view().m_nAutoMin[0], 209);
    EXPECT_EQ(view().m_nAutoMin[1], 209);
    EXPECT_EQ(view().m_nAutoMax[0], 260);
    EXPECT_EQ(view().m_nAutoMax[1], 260);
    EXPECT_EQ(view().m_nCh1Min, 209);
    EXPECT_EQ(view().m_nCh2Max, 260);
    EXPECT_EQ(view().m_bShowCh1, 0);
    EXPECT_EQ(view().m_bShowCh2, 1);
}

TEST_F(DownloadFixture, rms_samples_and_transient_records_with_a_remainder)
{
    sim::LoggerScenario s = twoChannels(300);
    sim::ScenarioTransient tr;
    tr.beforeSample = 120;
    tr.quantity = wire::kTrQuantityCurrent;
    tr.channel = wire::kTrChannel2;
    tr.time = {2009, 3, 7, 15, 0, 0};
    for (int i = 0; i < 251; ++i)
        tr.samples.push_back(static_cast<std::int16_t>(i - 125));
    s.transients.push_back(tr);
    tr.beforeSample = 300;
    tr.channel = wire::kTrChannel1;
    tr.time = {2009, 3, 7, 16, 30, 0};
    s.transients.push_back(tr);
    logger->setScenario(s); // 1200 + 1024 = 2224 bytes: 4 blocks and 176 bytes
    startDownload();
    ASSERT_TRUE(waitForIdle());

    const auto requests = finishedRequests(logger->received());
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3], std::make_pair(6, 0xFF));
    EXPECT_EQ(requests[4], std::make_pair(8, 0x01));

    EXPECT_EQ(view().m_nStoreCount, 300);
    EXPECT_EQ(view().m_nTrCount, 2);
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[120], 230.0f + 0.1f * (120 % 50));
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[299], 230.0f + 0.1f * (299 % 50));
    ASSERT_EQ(doc->m_pTrData.size(), 502u);
    EXPECT_FLOAT_EQ(doc->m_pTrData[0], -125.0f);
    EXPECT_FLOAT_EQ(doc->m_pTrData[501], 125.0f);
    EXPECT_EQ(view().m_pTrChannel, (std::vector<std::uint8_t>{0xF2, 0xF1}));
    EXPECT_EQ(view().m_pTrQuantity, (std::vector<std::uint8_t>{0xFC, 0xFC}));
    ASSERT_EQ(doc->m_pTrTimes.size(), 2u);
    EXPECT_EQ(doc->m_pTrTimes[1], localTime(2009, 3, 7, 16, 30, 0));
    EXPECT_TRUE(frame->commandState(ID_STORE_TRANSIENT_WAVE).m_bEnabled);

    // Store Transient Wave shows record 0 with its own units and range.
    frame->OnStoreTransientWave();
    EXPECT_EQ(frame->m_bStoreTr, 1);
    EXPECT_EQ(frame->m_bStoreRms, 0);
    EXPECT_EQ(view().m_bShowCh1, 0);
    EXPECT_EQ(view().m_bShowCh2, 1);
    EXPECT_EQ(view().m_strUnit2, "A");
    EXPECT_EQ(view().m_nFirstPoint, 1);
    EXPECT_EQ(view().m_nLastPoint, 251);
    EXPECT_EQ(view().m_nTopBandHeight, 25);
    EXPECT_EQ(view().m_nCh2Min, -135);
    EXPECT_EQ(view().m_nCh2Max, 135);
    EXPECT_EQ(view().m_recInfo.m_strCh2Max, "125 A");
    EXPECT_EQ(view().m_recInfo.m_strStart, "07/03/09 15:00:00");
    EXPECT_EQ(view().PointIndexToTimeText(251), "07/03/09 16:30:00");
    EXPECT_EQ(frame->m_nInstrumentPaneWidth, 210);

    // Back to Store RMS: the pane shrinks, the window is the whole series again.
    frame->OnStoreRms();
    EXPECT_EQ(frame->m_nInstrumentPaneWidth, 150);
    EXPECT_EQ(view().m_nLastPoint, 300);
    EXPECT_EQ(view().m_nTopBandHeight, 120);
    EXPECT_EQ(view().PointIndexToTimeText(60), formatPointTime(view().m_tStoreStart + 60));
}

TEST_F(DownloadFixture, download_wraps_at_block_1023_and_moves_the_start)
{
    sim::LoggerScenario s = twoChannels(300); // 1200 bytes
    s.startAddress = 1023 * 512;
    s.intervalValue = 60;
    s.wrapA = 6;
    s.wrapB = 4;
    logger->setScenario(s);
    startDownload();
    ASSERT_TRUE(waitForIdle());

    const auto requests = finishedRequests(logger->received());
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], std::make_pair(2046, 0xFF));
    EXPECT_EQ(requests[1], std::make_pair(0, 0xFF));
    EXPECT_EQ(requests[2], std::make_pair(2, 0x01));
    ASSERT_EQ(doc->m_pCh1Data.size(), 300u);
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[200], 230.0f);
    // ((1200 mod 512) / 2) / 2 - 300 + 6/2 + 4/2 = -251 steps of 60 s.
    EXPECT_EQ(view().m_tStoreStart, localTime(2009, 3, 7, 14, 5, 9) - 251 * 60);
}

TEST_F(DownloadFixture, busy_no_data_and_empty_headers_each_show_their_message)
{
    logger->setBusyLogging(true);
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text,
              "The DATA LOGGER is already logging.Please stop logging and try again.");
    EXPECT_EQ(boxes[0].caption, "RQ730 Datalogger");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
    EXPECT_EQ(frame->m_bTransferMode, 1); // stays in data mode, nothing runs
    EXPECT_FALSE(frame->timers().IsActive(kTimerGiveUp));
    EXPECT_FALSE(frame->timers().IsActive(kTimerBlockResend));
    EXPECT_FALSE(frame->timers().IsActive(kTimerCommandResend));

    boxes.clear();
    logger->setBusyLogging(false);
    // An erased logger: no values per sample, odd bytes everywhere else.
    sim::LoggerScenario k0 = twoChannels(5);
    k0.valuesPerSample = 0;
    k0.rateUnit = 0xFF;
    k0.startAddress = 0xFFFFFF;
    logger->setScenario(k0);
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text, kNoData);
    EXPECT_EQ(boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(frame->m_bTransferMode, 1);
    EXPECT_FALSE(frame->timers().IsActive(kTimerGiveUp));
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());

    boxes.clear();
    logger->setScenario(twoChannels(5));
    logger->setNoData(true);
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text, kNoData);
    EXPECT_EQ(frame->m_bTransferMode, 0);
    EXPECT_EQ(frame->m_nTotalBytes, 0);
    EXPECT_FALSE(frame->m_MSComm.GetPortOpen());
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());
    EXPECT_FALSE(frame->timers().IsActive(kTimerGiveUp));
    // Nothing more follows.
    sim::runEventsFor(600);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DownloadFixture, a_header_without_data_leaves_the_shown_measurement_as_it_was)
{
    logger->setScenario(twoChannels(5));
    startDownload();
    ASSERT_TRUE(waitForIdle());
    const QByteArray shown = doc->StoreToBytes();
    view().g_strReadout = kStaleReadout;

    // Channel 1 off, channel 2 in volts, another interval and start: no data follows.
    sim::LoggerScenario other = twoChannels(5);
    other.ch1Type = 0xFF;
    other.ch2Type = 1;
    other.rateUnit = RU_MINUTES;
    other.start = {2011, 1, 2, 3, 4, 5};
    logger->setScenario(other);
    logger->setNoData(true);
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text, kNoData);
    EXPECT_EQ(view().m_bStoreCh1, 1);
    EXPECT_EQ(view().m_strStoreUnit2, "A");
    EXPECT_EQ(doc->StoreToBytes(), shown);
    EXPECT_EQ(view().g_strReadout, kStaleReadout);
}

TEST_F(DownloadFixture, a_dropped_block_is_requested_again_after_900_ms)
{
    logger->setScenario(twoChannels(200)); // 800 bytes: one block and a remainder
    // The period the resend timer runs with as each block request arrives (-1: spent).
    std::vector<int> resendArmed;
    QObject::connect(logger.get(), &sim::LoggerSimulator::requestReceived,
                     [this, &resendArmed](std::uint8_t code) {
                         if (code != LC_BLOCK)
                             return;
                         if (resendArmed.empty())
                             logger->dropNextReply();
                         resendArmed.push_back(frame->timers().Interval(kTimerBlockResend));
                     });
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return frame->m_dlgLoading.HasWindow(); }));
    QDialog* loading = frame->m_dlgLoading.window();
    EXPECT_EQ(loading->windowTitle(), "Loading...");
    // A caption without buttons: the download decides when the window goes.
    EXPECT_TRUE(loading->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(loading->windowFlags()
                 & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                    | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_EQ(frame->m_dlgLoading.RangeMax(), 800 / 512 + 1);
    const QPoint viewTop = view().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(loading->frameGeometry().left(),
              viewTop.x() + view().width() / 2 - loading->frameGeometry().width() / 2);
    EXPECT_EQ(loading->frameGeometry().top(), viewTop.y() + 4 * loading->frameGeometry().height());

    ASSERT_TRUE(waitForIdle(4000));
    // Asked for with the 900 ms resend armed, and again once it ran out.
    ASSERT_GE(resendArmed.size(), 2u);
    EXPECT_EQ(resendArmed[0], 900);
    EXPECT_EQ(resendArmed[1], -1);
    EXPECT_TRUE(boxes.empty());
    const auto requests = finishedRequests(logger->received());
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0], requests[1]); // the same request again
    EXPECT_EQ(requests[2], std::make_pair(2, 0x01));
    EXPECT_EQ(view().m_nStoreCount, 200);
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[199], 230.0f + 0.1f * (199 % 50));
}

TEST_F(DownloadFixture, a_logger_falling_silent_is_given_up_once_after_5_s)
{
    logger->setScenario(twoChannels(400));
    QObject::connect(logger.get(), &sim::LoggerSimulator::requestReceived,
                     [this](std::uint8_t code) {
                         if (code == LC_BLOCK)
                             logger->setSilent(true);
                     });
    startDownload();
    ASSERT_TRUE(sim::waitUntil([this] { return frame->m_dlgLoading.HasWindow(); }));
    ASSERT_TRUE(waitForIdle(7000));
    EXPECT_EQ(boxesWith(kInterrupted), 1);
    EXPECT_EQ(boxes.back().caption, "RQ730 Datalogger");
    EXPECT_EQ(boxes.back().icon, MsgIcon::None);
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());
    EXPECT_EQ(frame->m_bTransferDone, 1);
    EXPECT_EQ(frame->m_nTotalBytes, 0);
    EXPECT_EQ(view().m_nStoreCount, 0); // nothing of the partial download is taken
    EXPECT_FALSE(frame->m_MSComm.GetPortOpen());
    sim::runEventsFor(300);
    EXPECT_EQ(boxesWith(kInterrupted), 1);

    // Ready for a new command.
    logger->setSilent(false);
    QObject::disconnect(logger.get(), &sim::LoggerSimulator::requestReceived, nullptr, nullptr);
    logger->setScenario(twoChannels(3));
    boxes.clear();
    startDownload();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view().m_nStoreCount, 3);
}

TEST_F(DownloadFixture, a_port_that_cannot_be_reopened_ends_the_download_once)
{
    logger->setScenario(twoChannels(400));
    QObject::connect(logger.get(), &sim::LoggerSimulator::requestReceived,
                     [this](std::uint8_t code) {
                         if (code == LC_BLOCK)
                             logger->unplug(); // the adapter pulled before the block
                     });
    startDownload();
    // Ended by the block resend at 900 ms, long before the 5 s give-up.
    ASSERT_TRUE(waitForIdle(3000));
    EXPECT_EQ(boxesWith(kInterrupted), 1);
    EXPECT_FALSE(frame->timers().IsActive(kTimerGiveUp));
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());
}

TEST_F(DownloadFixture, a_reply_that_is_no_header_still_leaves_the_give_up_armed)
{
    // A logger still streaming a real-time run answers the download with frames.
    frame->m_nCommPort = 1;
    frame->m_MSComm.SetCommPort(1);
    frame->m_MSComm.SetRThreshold(wire::kThresholdFrame);
    logger->setFramePeriodMs(50);
    std::array<std::uint8_t, 8> run{};
    run.fill(LC_REALTIME);
    ASSERT_TRUE(frame->SendCommand(run));
    ASSERT_TRUE(sim::waitUntil([this] { return logger->streaming(); }));
    QObject::connect(logger.get(), &sim::LoggerSimulator::requestReceived,
                     [this](std::uint8_t code) {
                         if (code == LC_DOWNLOAD)
                             logger->dropNextReply(); // no header at all
                     });
    startDownload();
    // A frame stops the command resend before it runs; the give-up must still come.
    // (On a heavily loaded machine the resend may run first; it arms the give-up too.)
    ASSERT_TRUE(
        sim::waitUntil([this] { return !frame->timers().IsActive(kTimerCommandResend); }, 3000));
    EXPECT_TRUE(frame->timers().IsActive(kTimerGiveUp));
    EXPECT_EQ(frame->m_bTransferMode, 1);
}

namespace {


struct FaultCase {
    const char* name;
    std::vector<sim::LineFault> faults;
    // Offset in the stored stream of a byte the line changed (-1: none).
    int garbledAt = -1;
};

using K = sim::LineFault::Kind;

// One case per family of line faults, through the real port; the reception's own
// tests go through every case on a fake clock.
const FaultCase kFaultCases[] = {
    // A logger answering after 600 ms gets the command twice and answers both.
    {"late_logger_answers_the_command_twice", {{K::Late, 0, 0, 0, 600, true}}},
    // A logger 50 ms late sends a block twice: the copy comes after the next request.
    {"late_copy_of_a_block", {{K::Late, 0, 0, 0, 50, true}, {K::Twice, LC_BLOCK, 1, 0, 50}}},
    // The late reply, then the reply to the resend.
    {"block_answered_after_its_resend",
     {{K::Late, LC_BLOCK, 1, 0, 1000}, {K::Late, LC_BLOCK, 2, 0, 150}}},
    {"header_cut_to_20_bytes_then_resent", {{K::CutShort, LC_DOWNLOAD, 0, 20}}},
    {"stray_byte_before_the_last_reply_whose_tail_comes_late",
     {{K::StrayBefore, LC_BLOCK, 3, 1}, {K::Split, LC_BLOCK, 3, 176, 300}}},
    {"stray_bytes_led_by_the_busy_code", {{K::StrayBefore, LC_DOWNLOAD, 0, 3, 0, false, 0xEA}}},
    // A header damaged in a way that shows: the command goes again.
    {"header_with_the_rate_unit_garbled", {{K::Garble, LC_DOWNLOAD, 0, 10}}},
    // Damage the wire cannot show stays inside its block.
    {"byte_garbled_inside_a_block", {{K::Garble, LC_BLOCK, 2, 100}}, 2 * 512 + 100},
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

struct DownloadFaultTest : DownloadFixture, ::testing::WithParamInterface<FaultCase> {};

} // namespace

TEST_P(DownloadFaultTest, stores_exactly_what_the_logger_holds)
{
    const sim::LoggerScenario s = sim::faultScenario();
    logger->setScenario(s);
    for (const sim::LineFault& f : GetParam().faults)
        logger->addFault(f);
    startDownload();
    ASSERT_TRUE(waitForIdle(15000));
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();

    QByteArray stream = sim::LoggerSimulator::buildStream(s);
    if (GetParam().garbledAt >= 0)
        stream[GetParam().garbledAt] =
            static_cast<char>(stream[GetParam().garbledAt] ^ sim::LoggerSimulator::kStrayByte);
    const download::ParsedStream expected =
        download::parseStream(wire::asBytes(stream), 2, true, true);
    ASSERT_EQ(view().m_nStoreCount, 300);
    ASSERT_EQ(view().m_nTrCount, 1);
    EXPECT_EQ(doc->m_pCh1Data, expected.ch1);
    EXPECT_EQ(doc->m_pCh2Data, expected.ch2);
    EXPECT_EQ(doc->m_pTrData, expected.trData);
    EXPECT_EQ(doc->m_pTrTimes, expected.trTimes);
    EXPECT_EQ(view().m_tStoreStart, localTime(2009, 3, 7, 14, 5, 9));
    EXPECT_EQ(view().m_fInterval, 1.0f);
    if (GetParam().garbledAt >= 0) {
        // One value of the block differs; the samples after it are in step.
        const download::ParsedStream clean = download::parseStream(
            wire::asBytes(sim::LoggerSimulator::buildStream(s)), 2, true, true);
        int differing = 0;
        for (std::size_t n = 0; n < clean.ch1.size(); ++n)
            differing +=
                (clean.ch1[n] != doc->m_pCh1Data[n]) + (clean.ch2[n] != doc->m_pCh2Data[n]);
        EXPECT_EQ(differing, 1);
    }

    const auto loaded = loadPreviousMeasurement();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->doc.m_pCh1Data, doc->m_pCh1Data);
    EXPECT_EQ(loaded->doc.m_pTrData, doc->m_pTrData);
}

INSTANTIATE_TEST_SUITE_P(LineFaults, DownloadFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadFixture, setup_and_clock_end_the_give_up_of_a_download_left_waiting)
{
    // A download command that got no header leaves the give-up armed; the set-up and
    // clock commands take the link back to handshake mode and must end it, or
    // "Communication interruption!" comes over their dialogs.
    logger->setSilent(true);
    for (int command : {ID_DATALOGGER_SETUP, ID_CORRECT_TIME}) {
        startDownload();
        ASSERT_TRUE(frame->timers().IsActive(kTimerGiveUp));
        bool shown = false;
        testenv::ScopedModal dialog([&](QDialog& d) {
            shown = true;
            EXPECT_EQ(frame->m_bTransferMode, 0);
            for (FrameTimer id :
                 {kTimerGiveUp, kTimerBlockResend, kTimerQuietLine, kTimerCommandResend})
                EXPECT_FALSE(frame->timers().IsActive(id)) << id;
            d.reject();
        });
        frame->commandAction(command)->trigger(); // the real menu item
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(boxes.empty());
}

// Benchmark, run by hand (--gtest_also_run_disabled_tests): a small memory, the whole
// one, and the whole one of a steady reading (every block alike) at the line's speed,
// until the measurement is taken in. The program must add no waits of its own between
// blocks: the whole memory within 1.03 x the line time, a small one within its line
// time + 120 ms.
TEST_F(DownloadFixture, DISABLED_benchmark_small_and_full_memory_at_line_speed)
{
    sim::LoggerScenario steady;
    for (int n = 0; n < 131072; ++n)
        steady.rms.insert(steady.rms.end(), {2300, 0}); // 230.0 V and 0.0 A throughout
    for (const auto& scenario : {twoChannels(10), twoChannels(131072), steady}) {
        const int samples = static_cast<int>(scenario.rms.size() / 2);
        logger->setScenario(scenario);
        logger->clearReceived();
        // RQ730_BENCH_UNPACED=1 measures the program's own share: the same download
        // with the logger answering at once.
        logger->setPaced(qEnvironmentVariableIntValue("RQ730_BENCH_UNPACED") == 0);
        const qint64 sentBefore = logger->bytesSent();
        QElapsedTimer clock;
        clock.start();
        startDownload();
        ASSERT_TRUE(waitForIdle(120000));
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
        // The line time of the memory itself: the header and every block, each behind our
        // 8-byte request. What the download sends besides (the second reads of its checks)
        // counts against it.
        const double memory = 4.0 * samples;
        const double line =
            (wire::kDownloadHeaderSize + memory + 8.0 * (1 + std::ceil(memory / 512))) * 10.0
            / 115200.0;
        std::printf("bytes sent %lld for %.0f\n", logger->bytesSent() - sentBefore, memory + 28);
        EXPECT_EQ(view().m_nStoreCount, samples);
        std::printf("%d samples: %.3f s, line needs %.3f s, ratio %.4f, %.0f ms over\n", samples,
                    elapsed, line, elapsed / line, (elapsed - line) * 1000.0);
    }
}

TEST_F(DownloadFixture, a_logger_falling_silent_after_its_last_block_gives_its_download)
{
    logger->setScenario(twoChannels(300)); // two blocks and 176 bytes
    int blockRequests = 0;
    QObject::connect(logger.get(), &sim::LoggerSimulator::requestReceived,
                     [&](std::uint8_t code) {
                         // Everything up to the second read of the last reply is answered.
                         if (code == LC_BLOCK && ++blockRequests == 4)
                             logger->setSilent(true);
                     });
    startDownload();
    ASSERT_TRUE(waitForIdle(7000));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view().m_nStoreCount, 300);
    ASSERT_EQ(doc->m_pCh1Data.size(), 300u);
    EXPECT_FLOAT_EQ(doc->m_pCh1Data[299], 230.0f + 0.1f * (299 % 50));
    EXPECT_FLOAT_EQ(doc->m_pCh2Data[299], 1.0f + 0.1f * (299 % 7));
    EXPECT_FALSE(frame->m_dlgLoading.HasWindow());
    EXPECT_TRUE(loadPreviousMeasurement());
}
