/*
 * Tests connecting the console to the central unit through the scripted peer. ConnectCentralUnit
 * reads the firmware versions and serial number, refuses firmware that is too old, and reads the
 * audio settings from the settings store, creating any that are missing. Once running, the
 * controller pushes the levels to the unit with command types that depend on the firmware.
 * DisconnectCentralUnit sends the initial values back, stops at the first reply of the wrong type,
 * and always ends with the disconnect command. Types and Contains reduce the recorded commands to
 * their first payload byte, the command type.
 */
#include "controller_fixture.h"

#include "common/string_table.h"
#include "link/number_fields.h"

#include <algorithm>
#include <set>

namespace murmex {
namespace {

using testing::ControllerTest;
using Payload = std::vector<std::uint8_t>;

// The first payload byte is the command type; every recorded payload is read as holding at least
// one byte.
std::vector<std::uint8_t> Types(const std::vector<testing::ScriptedPeer::Command>& commands) {
  std::vector<std::uint8_t> types;
  for (const auto& c : commands)
    types.push_back(c.payload[0]);
  return types;
}

bool Contains(const std::vector<std::uint8_t>& types, std::uint8_t type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

TEST_F(ControllerTest, FirmwareDecidesWhetherTheConsoleConnects) {
  struct Case {
    std::uint16_t cu;
    std::uint16_t du;
    int result;
  };
  // Connecting needs at least 200 on the central unit and 124 on the other version: 199/130 and
  // 200/123 are too old, while 200/124 and 206/130 connect.
  for (const Case c : {Case{199, 130, ConferenceController::kFirmwareTooOld},
                       Case{200, 123, ConferenceController::kFirmwareTooOld},
                       Case{200, 124, ConferenceController::kConnected},
                       Case{206, 130, ConferenceController::kConnected}}) {
    SCOPED_TRACE(::testing::Message() << c.cu << "/" << c.du);
    peer.SetFirmware(c.cu, c.du);
    EXPECT_EQ(controller.ConnectCentralUnit(*settings, true), c.result);
    // Versions and serial number are kept even when the firmware is refused.
    EXPECT_EQ(controller.CentralUnit().cuVersion, c.cu);
    EXPECT_EQ(controller.CentralUnit().duVersion, c.du);
    EXPECT_EQ(controller.CentralUnit().serialNumber, 0x123456u);
  }
}

TEST_F(ControllerTest, ASilentCentralUnitMeansNoContact) {
  peer.SetSilent(true);
  EXPECT_EQ(controller.ConnectCentralUnit(*settings, false), ConferenceController::kNoContact);
  // The unanswered 0x28 is the only command sent; the connect goes no further.
  EXPECT_EQ(Types(peer.Commands()), (std::vector<std::uint8_t>{0x28}));
  // The connect's flag lands in the third byte: false here gives 0x00, while true gives 0x01.
  EXPECT_EQ(peer.Commands()[0].payload, (Payload{0x28, 0x01, 0x00}));
}

TEST_F(ControllerTest, ConnectResultMessages) {
  EXPECT_EQ(ConferenceController::ConnectResultMessage(ConferenceController::kNoContact), Str(120));
  EXPECT_TRUE(
      ConferenceController::ConnectResultMessage(ConferenceController::kConnected).isEmpty());
  const QString tooOld =
      ConferenceController::ConnectResultMessage(ConferenceController::kFirmwareTooOld);
  // The firmware message is checked only when string 130 is present in the table.
  if (HasStr(130)) {
    EXPECT_TRUE(tooOld.contains("2.00")) << tooOld.toStdString();
    EXPECT_TRUE(tooOld.contains("1.24")) << tooOld.toStdString();
  }
  // FillNumberFields fills each %3.2f in turn with the next number and leaves the escaped \r\n
  // text untouched.
  EXPECT_EQ(FillNumberFields("ЦП %3.2f \\r\\nи ДП %3.2f", {2.0, 1.24}),
            QString("ЦП 2.00 \\r\\nи ДП 1.24"));
  // %s and %% are left as they are; the first number fills the only float field, and the second
  // number is not used.
  EXPECT_EQ(FillNumberFields("%s and %.1f%%", {2.0, 3.0}), QString("%s and 2.0%%"));
}

TEST_F(ControllerTest, ConnectReadsTheAudioSettingsWithDefaultsFromWhatTheUnitReports) {
  settings->WriteIntSetting("GlobalVolumeLevel", 33);
  peer.SetFirmware(206, 130);
  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  const auto& cu = controller.CentralUnit();
  // The EQ defaults are halved differences: (20 - 0) / 2 gives 10, and (30 - 2) / 2 gives 14.
  EXPECT_EQ(cu.eqLowLevel, (20 - 0) / 2);
  EXPECT_EQ(cu.eqHighLevel, (30 - 2) / 2);
  EXPECT_EQ(cu.eqLowInitial, 10);
  // The stored 33 wins over the default, while the initial value stays at 30.
  EXPECT_EQ(cu.volumeLevel, 33);
  EXPECT_EQ(cu.volumeInitial, 30);
  EXPECT_EQ(cu.lineInLevel, 200);  // the maximum
  EXPECT_TRUE(cu.lineInEnabled);
  EXPECT_EQ(cu.delegateSpeakerBaseLevel, 160);
  EXPECT_EQ(cu.delegateSpeakerTopLevel, 177);
  EXPECT_EQ(cu.delegateLooseTalkTime, 5);
  EXPECT_EQ(cu.roomType, 2);
  EXPECT_EQ(cu.micCompLevel2Mics, 7);
  EXPECT_EQ(cu.micCompLevel3Mics, 9);
  // Every audio group except the room type is marked dirty, so it is pushed once the controller
  // runs.
  EXPECT_TRUE(cu.eqDirty && cu.volumeDirty && cu.lineInDirty && cu.micCompDirty &&
              cu.delegateSpeakerDirty && cu.delegateLooseTalkDirty);
  EXPECT_FALSE(cu.roomTypeDirty);
  // Read-or-create: the defaults are now in the settings.
  EXPECT_EQ(settings->ReadIntSetting("GlobalEQHighLevel", -1), 14);
  EXPECT_EQ(settings->ReadIntSetting("DelegateHeadphonesTopLevel", -1), 177);
  EXPECT_EQ(peer.Commands()[0].payload, (Payload{0x28, 0x01, 0x01}));
}

struct FirmwareCase {
  std::uint16_t firmware;
  // used holds command types that must appear in the session, and never holds types that must not
  // appear.
  std::vector<std::uint8_t> used;
  std::vector<std::uint8_t> never;
};

// Names each parameter case by its firmware number in the test output.
void PrintTo(const FirmwareCase& c, std::ostream* os) {
  *os << "firmware " << c.firmware;
}

class FirmwareSessionTest : public ControllerTest,
                            public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(FirmwareSessionTest, CommandTypesFollowTheFirmware) {
  const FirmwareCase& c = GetParam();
  peer.SetFirmware(c.firmware, 130);
  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  StartRunning();
  // The run goes on until both level pushes have been seen.
  Ticks(5);  // both settings pushes fall due
  ASSERT_TRUE(peer.WaitForCount(0x0E, 1));
  ASSERT_TRUE(peer.WaitForCount(0x23, 1));
  controller.Pause();
  controller.DisconnectCentralUnit(true);

  const auto commands = peer.Commands();
  const auto types = Types(commands);
  for (std::uint8_t t : c.used)
    EXPECT_TRUE(Contains(types, t)) << std::hex << int(t);
  for (std::uint8_t t : c.never)
    EXPECT_FALSE(Contains(types, t)) << std::hex << int(t);
  // The session ends with the disconnect command, whatever the firmware.
  EXPECT_EQ(commands.back().payload, (Payload{0x28, 0x00}));
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
}

// Firmware 205 uses 0x1E, 0x1F and 0x33, and 206 uses 0x4B to 0x4E in their place.
INSTANTIATE_TEST_SUITE_P(
    Firmware, FirmwareSessionTest,
    ::testing::Values(FirmwareCase{205, {0x1E, 0x1F, 0x33}, {0x4B, 0x4C, 0x4D, 0x4E}},
                      FirmwareCase{206, {0x4D, 0x4E, 0x4B, 0x4C}, {0x33, 0x1E, 0x1F}}),
    [](const ::testing::TestParamInfo<FirmwareCase>& info) {
      return "Firmware" + std::to_string(info.param.firmware);
    });

TEST_F(ControllerTest, SettingsPushesSendTheLevelsAndRestoreSendsTheInitialValues) {
  settings->WriteBoolSetting("GlobalTeleInEnabled", false);
  peer.SetFirmware(205, 130);
  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  const std::size_t connectCommands = peer.Commands().size();
  StartRunning();
  Ticks(5);
  ASSERT_TRUE(peer.WaitForCount(0x0E, 1));
  ASSERT_TRUE(peer.WaitForCount(0x33, 1));
  controller.Pause();
  auto commands = peer.Commands();
  std::vector<Payload> pushes;
  // Status polls are left out, so only level pushes are compared.
  for (std::size_t k = connectCommands; k < commands.size(); ++k) {
    if (commands[k].payload[0] != 0x27)
      pushes.push_back(commands[k].payload);
  }
  // Push B falls due one tick before push A, on the same or an earlier pass.
  const std::set<Payload> expected{{0x0B, 160, 177, 1}, {0x0C, 160, 177, 1},
                                   {0x0E, 5, 1},        {0x17, 10, 14},
                                   {0x19, 16},          {0x1D, 200},
                                   {0x1F, 200},         {0x21, 200},  // disabled: maximum
                                   {0x23, 200},         {0x33, 2}};
  // The two pushes can interleave, so they are compared as a set, and the size check proves that
  // each was sent once.
  EXPECT_EQ(std::set<Payload>(pushes.begin(), pushes.end()), expected);
  EXPECT_EQ(pushes.size(), expected.size());

  const std::size_t before = peer.Commands().size();
  controller.DisconnectCentralUnit(true);
  commands = peer.Commands();
  std::vector<Payload> restore;
  for (std::size_t k = before; k < commands.size(); ++k)
    restore.push_back(commands[k].payload);
  // Restore sends the initial values in a fixed order and ends with the disconnect command.
  EXPECT_EQ(restore, (std::vector<Payload>{{0x17, 10, 11},
                                           {0x19, 30},
                                           {0x1D, 40},
                                           {0x1F, 40},
                                           {0x21, 40},
                                           {0x23, 40},
                                           {0x33, 2},
                                           {0x0B, 150, 170, 1},
                                           {0x0C, 150, 170, 1},
                                           {0x0E, 5, 1},
                                           {0x28, 0x00}}));
}

TEST_F(ControllerTest, RestoreStopsAtTheFirstMissingAcknowledgement) {
  peer.SetFirmware(206, 130);
  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  // The peer now answers 0x1D with a reply of the wrong type.
  peer.SetReply(0x1D, {0x27, 0, 0, 0, 0, 0, 0, 0});
  const std::size_t before = peer.Commands().size();
  controller.DisconnectCentralUnit(true);
  const auto commands = peer.Commands();
  std::vector<std::uint8_t> sent;
  for (std::size_t k = before; k < commands.size(); ++k)
    sent.push_back(commands[k].payload[0]);
  // Restore stops after the unacknowledged 0x1D, yet the disconnect command 0x28 is still sent.
  EXPECT_EQ(sent, (std::vector<std::uint8_t>{0x17, 0x19, 0x1D, 0x28}));

  const std::size_t again = peer.Commands().size();
  // With false, disconnecting sends only the disconnect command and restores nothing.
  controller.DisconnectCentralUnit(false);
  EXPECT_EQ(peer.Commands().size(), again + 1);
  EXPECT_EQ(peer.Commands().back().payload, (Payload{0x28, 0x00}));
}

}  // namespace
}  // namespace murmex
