// X-Modem receive on a line where nobody sends: the CRC request ten times, then CAN.
#include "porting/system/zaz_serial.h"
#include "porting/system/zaz_xmodem.h"
#include "tests/porting/system/production/SerialTestSupport.h"

#include <gtest/gtest.h>

TEST(XModemSilentLineTest, TenRequestsThenCancel) {
    serialtest::PtyPair line;
    ASSERT_TRUE(line.ready());
    ASSERT_GE(line.station(), 0);
    std::vector<unsigned char> buffer(1024);
    uint32_t received = 0;
    EXPECT_EQ(0, X_Modem_Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &received));
    std::string heard = serialtest::readBytes(line.station(), 11, 10000);
    EXPECT_EQ(std::string(10, 'C') + std::string(1, '\x18'), heard);
    zaz_UartShutdown();
}
