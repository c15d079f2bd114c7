/*
 * Feeds the driver malformed command lines, stored text and log text, and checks that what it
 * prints is still one JSON value per line. A test runs a command through Execute, which writes to
 * a string stream, then takes the output back with Printed. Printed also empties the stream, so
 * the next check sees new lines only.
 */
#include "app/Driver.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

// Spells the bytes out for the failure trace. The loop variable is unsigned because a negative
// char would widen to something like ffffffff.
std::string Hex(const std::string& bytes) {
    std::ostringstream text;
    for (unsigned char c : bytes)
        text << std::hex << static_cast<int>(c) << ' ';
    return text.str();
}

Runtime::Options InMemoryOptions() {
    Runtime::Options options;
    options.seed = 1;
    options.persistentStore = false;
    return options;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }

    // Every line printed since the last call, each parsed as JSON (a line that does not parse
    // fails the test).
    std::vector<nlohmann::json> Printed() {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a bad line comes back as a discarded value; it is reported but
            // still added, so the line count stays right.
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << line;
            lines.push_back(parsed);
        }
        out.str("");
        return lines;
    }

    Runtime runtime{InMemoryOptions(), nullptr};
    std::ostringstream out;
    // Declared last because its constructor takes the two members above, and members are built in
    // order of declaration.
    Driver driver{runtime, out};
};

TEST_F(DriverTest, ALineThatIsNotUtf8GetsAnErrorLineAndTheDriverGoesOn) {
    // Among the entries are a lone continuation byte (80), cut sequences (c3 and e2 82), an
    // encoded surrogate (ed a0 80) and an overlong form (c0 af). The explicit length 9 keeps the
    // text behind the embedded zero, where a plain literal would end at "frames".
    const std::string lines[] = {"\xff\xfe",         "frames \xc3",
                                 "state \x80",       "\xed\xa0\x80 wait",
                                 "wait 1\xe2\x82",   std::string("frames\0 1", 9),
                                 "\xc0\xaf unknown", "\xf8\x88\x80\x80\x80"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(Hex(line));
        EXPECT_TRUE(driver.Execute(line));
        const auto printed = Printed();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_TRUE(printed[0].contains("error"));
    }
    EXPECT_TRUE(driver.Execute("frames 1"));
    EXPECT_TRUE(Printed().empty());
}

TEST_F(DriverTest, StateStaysJsonWhenStoredTextAndLogLinesAreNotUtf8) {
    runtime.Store().SetString("NAME", "caf\xe9");
    Log::Info("bad \xff byte");
    driver.Execute("state");
    const auto printed = Printed();
    ASSERT_EQ(printed.size(), 1u);
    // ef bf bd is U+FFFD, the replacement character: the one bad byte becomes one such character
    // and the text around it is kept.
    EXPECT_EQ(printed[0]["store"]["NAME"], "caf\xef\xbf\xbd");
    EXPECT_EQ(printed[0]["log"].back(), "bad \xef\xbf\xbd byte");
}

} // namespace
