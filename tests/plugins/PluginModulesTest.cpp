// The plug-in modules loaded as the engine loads them (dlopen, jsplugin_capabilities), in a
// program that exports the receiver's functions they bind: each registers its one type, admits
// only the receiver's pages and the portal's, and answers its properties from the receiver.
#include "daved/AnyBrowserDeviceControl.h"
#include "daved/AnyCustomerDataProvider.h"
#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "daved/PluginExports.h"
#include "platform/browser/engine/jsplugin.h"
#include "tests/plugins/FunctionObjectStandIn.h"
#include "plugins/PluginSupport.h"
#include "porting/system/zaz_diagnostic.h"
#include "profile/ProfileAccessors.h"
#include "tests/daved/PortalCustomerData.h"
#include "tests/support/WaitFor.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Loads one module and keeps it loaded for the object's lifetime. The constructor goes through the
// engine's order: open the library, ask for its capabilities, then have it take over an object.
// The getter, setter and destructor received there are the module's own code and can be called
// only while the handle is open.
struct Module {
    void* handle = nullptr;
    jsplugin_cap* cap = nullptr;
    // Starts as a non-null pointer so that the constructor's last check proves that the module
    // cleared the field; a null start would pass even if it was never touched.
    jsplugin_obj obj = {reinterpret_cast<void*>(1)};
    jsplugin_getter getter = nullptr;
    jsplugin_setter setter = nullptr;
    jsplugin_destructor destructor = nullptr;

    explicit Module(const std::string& path) {
        // RTLD_NOW binds every function at once, so one that this program fails to export shows
        // here with its name in dlerror() and not at a later call.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(nullptr, handle) << dlerror();
        // After a failed load all pointers stay null, and the destructor below then skips both of
        // its steps.
        if (!handle) return;
        auto entry = reinterpret_cast<jsplugin_capabilities_function>(dlsym(handle, "jsplugin_capabilities"));
        // Static, so the table outlives each module that was given its address.
        static jsplugin_callbacks callbacks = {};
        callbacks.create_function = functionstandin::make;
        EXPECT_EQ(0, entry(&cap, &callbacks));
        jsplugin_gc_trace trace = nullptr;
        jsplugin_notify inserted = nullptr, removed = nullptr;
        EXPECT_EQ(JSP_OBJECT_OK, cap->handle_object(nullptr, &obj, 0, nullptr, &getter, &setter, &destructor, &trace, &inserted, &removed));
        EXPECT_EQ(nullptr, obj.plugin_private);
    }
    ~Module() {
        // Has to run before dlclose, which may unmap the code that the pointer leads to.
        if (destructor) EXPECT_EQ(1, destructor(&obj));
        if (handle) dlclose(handle);
    }
    // Reads the method and calls it: the call code and the result.
    int call(const char* name, std::vector<jsplugin_value> arguments, jsplugin_value& result) {
        jsplugin_value function = {};
        EXPECT_EQ(JSP_GET_VALUE_CACHE, getter(&obj, name, &function)) << name;
        EXPECT_EQ(JSP_TYPE_NATIVE_OBJECT, function.type);
        // Cleared so that a call which sets nothing does not leave the previous call's value to be
        // compared.
        result = jsplugin_value();
        return functionstandin::lastCall()(&obj, &functionstandin::function(), int(arguments.size()),
                                           arguments.empty() ? nullptr : arguments.data(), &result);
    }
    jsplugin_value get(const char* name, int expectedCode) {
        jsplugin_value value = {};
        EXPECT_EQ(expectedCode, getter(&obj, name, &value)) << name;
        return value;
    }
};

// Both modules: one type each, the portal's pages and file: pages only.
TEST(PluginModules, eachModuleRegistersItsTypeForTrustedPagesOnly) {
    // The portal's address decides which pages are admitted, so the provider is in place before a
    // module is asked.
    PortalCustomerData portal;
    portal.portal = "https://portal.example/start";
    setCustomerDataProvider(&portal);
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {{QUOLT_PROFILE_STATUS_PLUGIN, "profilestatus"},
                 {QUOLT_SYSTEM_INFO_PLUGIN, "systeminfoobject"},
                 {QUOLT_VOD_PLUGIN, "application/nowtilus_object"},
                 {QUOLT_DEVICE_ID_PLUGIN, "application/macid"},
                 {QUOLT_DEVICE_CONTROL_PLUGIN, "application/device-control"},
                 {QUOLT_DISPLAY_CONTROL_PLUGIN, "application/display-control"}};
    for (const Case& c : cases) {
        Module module(c.path);
        ASSERT_NE(nullptr, module.cap);
        // Both lists end with a null entry: the module claims no global name, and exactly one
        // object type.
        EXPECT_EQ(nullptr, module.cap->global_names[0]);
        EXPECT_STREQ(c.type, module.cap->object_types[0]);
        EXPECT_EQ(nullptr, module.cap->object_types[1]);
        EXPECT_TRUE(module.cap->allow_access("file", "", 0));
        EXPECT_TRUE(module.cap->allow_access("https", "portal.example", 443));
        // The right host over plain HTTP is refused, as is another host over https: scheme and
        // host both count.
        EXPECT_FALSE(module.cap->allow_access("http", "portal.example", 80));
        EXPECT_FALSE(module.cap->allow_access("https", "other.example", 443));
        jsplugin_value value = {};
        value.type = JSP_TYPE_NUMBER;
        // Writing is answered with "not found" by each module, including the one that has a
        // readable "network" property.
        EXPECT_EQ(JSP_PUT_NOTFOUND, module.setter(&module.obj, "network", &value));
        module.get("nothing", JSP_GET_NOTFOUND);
    }
    // The provider is a local of this test, so the pointer to it is withdrawn before it goes out
    // of scope.
    setCustomerDataProvider(nullptr);
}

TEST(PluginModules, theFirmwareVersionText) {
    struct Case {
        int version, minor;
        const char* text;
    } cases[] = {{0x0123, 0, "V.1.2.3"}, {0x0123, 5, "V.1.2.3.5"}, {0x0123, 0x10, "V.1.2.3"}, {0xFFFF, 0xF, "V.255.15.15.15"}};
    // 0x0123 splits into the high byte 1 and the two half bytes 2 and 3, giving "V.1.2.3"; 0xFFFF
    // gives 255, 15 and 15. A minor version of 5 or 0xF adds a fourth part, while 0 and 0x10 add
    // none.
    for (const Case& c : cases) {
        char text[20];
        plugins::firmwareVersionText(c.version, c.minor, text, int(sizeof text));
        EXPECT_STREQ(c.text, text);
    }
}

TEST(PluginModules, profileStatusReadsTheProfileOnEveryAccess) {
    Module module(QUOLT_PROFILE_STATUS_PLUGIN);
    struct Case {
        const char* name;
        // The receiver's own function for the same status; the module's answer is compared with
        // what it returns at that moment.
        int (*read)();
    } cases[] = {
        {"skypestatus", DavedBrowserProfileStatusPluginInterface_GetSkypeStatus},
        {"openbrowserstatus", DavedBrowserProfileStatusPluginInterface_GetOpenBrowserStatus},
        {"maxdomestatus", DavedBrowserProfileStatusPluginInterface_GetMaxdomeStatus},
        {"netflixstatus", DavedBrowserProfileStatusPluginInterface_GetNetflixStatus},
        {"nowtilusstatus", DavedBrowserProfileStatusPluginInterface_GetNowtilusStatus},
        {"topfunstatus", DavedBrowserProfileStatusPluginInterface_GetTopfunStatus},
        {"antixstatus", DavedBrowserProfileStatusPluginInterface_GetAntixStatus},
    };
    for (const Case& c : cases) {
        jsplugin_value value = module.get(c.name, JSP_GET_VALUE_CACHE);
        EXPECT_EQ(JSP_TYPE_NUMBER, value.type);
        EXPECT_EQ(double(c.read()), value.u.number) << c.name;
    }
    // Text properties come back with JSP_GET_VALUE, the numbers above with JSP_GET_VALUE_CACHE.
    jsplugin_value version = module.get("firmwareversion", JSP_GET_VALUE);
    ASSERT_EQ(JSP_TYPE_STRING, version.type);
    EXPECT_STREQ(plugins::firmwareVersion(), version.u.string);
}

// A connection whose kind the test can change while it is registered. It fills in value1 alone and
// always reports success.
struct Kind : AnyWebBrowserInternetStatusProvider {
    int kind = 1;
    bool getInternetStatus(InternetParams& params) const override {
        params.value1 = uint32_t(kind);
        return true;
    }
};

// The network kind is read once: a later change of the connection does not show.
TEST(PluginModules, systemInformationAnswersFromTheReceiver) {
    // Static because it is registered by reference and stays registered after the test ends.
    static Kind wireless;
    wireless.kind = 2;
    DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(wireless);
    Profile_SetCustomerName("PULMO");
    Module module(QUOLT_SYSTEM_INFO_PLUGIN);
    jsplugin_value network = module.get("network", JSP_GET_VALUE_CACHE);
    // The provider's kind 2 reads as 1 here, so the module translates the number and does not pass
    // it through.
    EXPECT_EQ(1.0, network.u.number);
    wireless.kind = 1;
    EXPECT_EQ(1.0, module.get("network", JSP_GET_VALUE_CACHE).u.number);
    const char* mac = getMacId();
    // A receiver without a MAC address is expected to give an empty text, not a null string.
    EXPECT_STREQ(mac ? mac : "", module.get("serialnumber", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("PULMO", module.get("vendor", JSP_GET_VALUE).u.string);
    // The function takes no length, so the buffer has to have the size that plug-in texts are
    // agreed to have.
    char product[kPluginTextBufferSize];
    DavedBrowserMaxdomePluginInterface_GetProductName(product);
    EXPECT_STREQ(product, module.get("productname", JSP_GET_VALUE).u.string);
    EXPECT_EQ(2.0, module.get("resolution", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_STREQ("TV", module.get("techplatform", JSP_GET_VALUE).u.string);
    EXPECT_STREQ(plugins::firmwareVersion(), module.get("firmwareversion", JSP_GET_VALUE).u.string);
    // The customer name is kept for the whole process; it is emptied again for later tests.
    Profile_SetCustomerName("");
}

jsplugin_value number(double value) {
    jsplugin_value v = {};
    v.type = JSP_TYPE_NUMBER;
    v.u.number = value;
    return v;
}

jsplugin_value text(const char* value) {
    jsplugin_value v = {};
    v.type = JSP_TYPE_STRING;
    // Only the pointer is stored, so the characters must outlive the value. The tests pass string
    // literals.
    v.u.string = value;
    return v;
}

// The service table comes from the provisioning file; without it keys are empty and types 0.
TEST(PluginModules, vodAnswersFromTheProvisionedServiceTable) {
    // A folder of its own, so that no provisioning file of another test is found in the "no file"
    // check. An already existing folder is fine, as mkdir's result is not looked at.
    std::string dir = std::string(getenv("QUOLT_ROOT")) + "/vod_daved_dir";
    mkdir(dir.c_str(), 0700);
    setenv("DAVED_DIR", dir.c_str(), 1);
    Module module(QUOLT_VOD_PLUGIN);
    struct Case {
        std::vector<jsplugin_value> arguments;
        const char* key;   // getRNAPIKey's text (null: false)
        double type;       // getDestinationTypeID's number (-1: false)
    };
    // Puts the same arguments to both methods, since they look up the same service. A failed
    // ASSERT in here leaves only the lambda, and the remaining cases still run.
    auto check = [&](const Case& c, const char* what) {
        jsplugin_value result;
        EXPECT_EQ(JSP_CALL_VALUE, module.call("getRNAPIKey", c.arguments, result)) << what;
        if (c.key) {
            ASSERT_EQ(JSP_TYPE_STRING, result.type) << what;
            EXPECT_STREQ(c.key, result.u.string) << what;
        } else {
            // A refused argument is still a completed call: the code is JSP_CALL_VALUE and the
            // value is false, not an empty text or 0.
            EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type) << what;
            EXPECT_EQ(0, result.u.boolean) << what;
        }
        EXPECT_EQ(JSP_CALL_VALUE, module.call("getDestinationTypeID", c.arguments, result)) << what;
        if (c.type >= 0) {
            ASSERT_EQ(JSP_TYPE_NUMBER, result.type) << what;
            EXPECT_EQ(c.type, result.u.number) << what;
        } else {
            EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type) << what;
        }
    };
    // An unknown service differs from a bad argument: it gives an empty key and type 0. The same
    // module finds the file written next, so the missing file must not be remembered as a final
    // answer.
    check({{number(311715)}, "", 0}, "no file");
    // Each line gives the service id, the key and the destination type: 311715 leads to "KeyTwo=="
    // and 869.
    std::ofstream(dir + "/provisioning") << "# services\nvod-service 311336 KeyOne== 870\nvod-service 311715 KeyTwo== 869\n";
    chmod((dir + "/provisioning").c_str(), 0600);
    // 311715.9 is cut to 311715 and found, while 1 is a valid number with no entry. The last
    // number is 2 to the power of 63, one more than the largest signed 64-bit integer, so a range
    // check that admits its upper bound would let it through.
    const Case cases[] = {
        {{number(311715.9)}, "KeyTwo==", 869},
        {{number(311336)}, "KeyOne==", 870},
        {{number(1)}, "", 0},
        {{}, nullptr, -1},
        {{text("311715")}, nullptr, -1},
        // No integer a service id can be: refused as a missing number is.
        {{number(std::nan(""))}, nullptr, -1},
        {{number(1e300)}, nullptr, -1},
        {{number(-1e300)}, nullptr, -1},
        {{number(HUGE_VAL)}, nullptr, -1},
        {{number(9223372036854775808.0)}, nullptr, -1},
    };
    for (const Case& c : cases) check(c, "provisioned");
    // A licence URL: the receiver has no DRM system; a number first calls nothing.
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("setLAUrl", {text("https://licence.example/"), number(24)}, result));
    EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type);
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("setLAUrl", {number(24), text("https://licence.example/")}, result));
    EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type);
    EXPECT_EQ(0, result.u.boolean);
    // Sizes that are not a usable count must not disturb the call; only its code is checked here.
    for (double size : {std::nan(""), 1e300, -1.0})
        EXPECT_EQ(JSP_CALL_VALUE, module.call("setLAUrl", {text("https://licence.example/"), number(size)}, result)) << size;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getFirmwareVersion", {}, result));
    EXPECT_STREQ(plugins::firmwareVersion(), result.u.string);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getMacId", {}, result));
    const char* mac = getMacId();
    // The text is compared up to 19 characters, so a longer MAC text is expected to be cut there.
    EXPECT_STREQ(std::string(mac ? mac : "").substr(0, 19).c_str(), result.u.string);
    unsetenv("DAVED_DIR");
}

// A provisioning file that is a named pipe is refused at once: the reading call does not wait for
// a writer.
TEST(PluginModules, aProvisioningPipeIsRefusedWithoutWaiting) {
    std::string dir = std::string(getenv("QUOLT_ROOT")) + "/pipe_daved_dir";
    mkdir(dir.c_str(), 0700);
    std::string pipe = dir + "/provisioning";
    // Unlike the folder, the pipe must be new: mkfifo fails if the name already exists.
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    setenv("DAVED_DIR", dir.c_str(), 1);
    Module module(QUOLT_VOD_PLUGIN);
    std::atomic<bool> done{false};
    // An ordinary open of a pipe for reading blocks until a writer comes. The call therefore runs
    // on its own thread, so that the test can notice the wait and end it.
    std::thread reader([&] {
        jsplugin_value result;
        EXPECT_EQ(JSP_CALL_VALUE, module.call("getRNAPIKey", {number(311715)}, result));
        EXPECT_STREQ("", result.u.string);
        done.store(true);
    });
    bool refused = testsupport::waitFor([&] { return done.load(); }, 20000);
    if (!refused) {
        // Let the stuck reader go.
        int writer = open(pipe.c_str(), O_WRONLY);
        // Opening the writing end releases the blocked open, and closing it gives the reader an
        // end of file, so the join below can return.
        if (writer >= 0) close(writer);
    }
    // Joined on both paths, because destroying a thread that is still joinable ends the program.
    // The check follows the join for the same reason.
    reader.join();
    EXPECT_TRUE(refused) << "the plug-in waited on the pipe";
    unsetenv("DAVED_DIR");
}

// A receiver's settings as plain fields; "fra" is no language of its menus.
struct Settings : AnyBrowserDeviceControl {
    // Indexed by the Setting value, which must be 0 to 4. The TV type starts at 1 and the HDMI
    // resolution at 8, which the first reads in the test expect.
    int values[5] = {1, 40, 0, 0, 8};
    std::string language = "eng";
    bool getSetting(Setting setting, int& value) override {
        value = values[setting];
        return true;
    }
    bool setSetting(Setting setting, int value) override {
        // One range serves for all settings, so 101 is refused here and the old value stays. NaN
        // and 1e300 have no int that could be passed, so their refusal has to happen before this
        // point.
        if (value < 0 || value > 100) return false;
        values[setting] = value;
        return true;
    }
    std::string macAddress() override { return "00:11:22:33:44:55"; }
    std::string menuLanguage() override { return language; }
    bool setMenuLanguage(const std::string& code) override {
        // A refused code leaves the language as it was.
        if (code == "fra") return false;
        language = code;
        return true;
    }
    std::string ipSettings() override { return "{\"device\":0,\"mode\":\"dynamic\"}"; }
};

jsplugin_value boolean(bool value) {
    jsplugin_value v = {};
    v.type = JSP_TYPE_BOOLEAN;
    v.u.boolean = value ? 1 : 0;
    return v;
}

// The answer of a call as one comparable text: the call code, then the value.
std::string answerOf(int code, const jsplugin_value& value) {
    std::string text = std::to_string(code) + " ";
    switch (value.type) {
        case JSP_TYPE_STRING: return text + "s" + value.u.string;
        // std::to_string writes 30 as "30.000000"; cutting at the point leaves "30". A fraction
        // would be lost, so the expected answers are whole numbers.
        case JSP_TYPE_NUMBER: return text + "n" + std::to_string(value.u.number).substr(0, std::to_string(value.u.number).find('.'));
        case JSP_TYPE_BOOLEAN: return text + (value.u.boolean ? "true" : "false");
        // Any other type, including a result that the call never set, becomes "u".
        default: return text + "u";
    }
}

// Every method reaches the receiver's control; a set reads back, a value out of range or no
// integer (NaN, 1e300) is refused, a missing or wrong-typed argument is call code 0.
TEST(PluginModules, deviceAndDisplayControlReachTheReceiversSettings) {
    // Declared before the modules, so it is destroyed after them, and registered by pointer until
    // the test withdraws it below.
    Settings settings;
    DavedBrowserDeviceControl_Register(&settings);
    Module device(QUOLT_DEVICE_CONTROL_PLUGIN);
    Module display(QUOLT_DISPLAY_CONTROL_PLUGIN);
    jsplugin_value version = device.get("version", JSP_GET_VALUE_CACHE);
    EXPECT_EQ(JSP_TYPE_NUMBER, version.type);
    EXPECT_EQ(1.0, version.u.number);
    struct Case {
        Module* module;
        const char* method;
        std::vector<jsplugin_value> arguments;
        std::string answer;
    };
    char firmware[24];
    // The expected text is built from the receiver's version numbers, so it follows them when they
    // change.
    plugins::firmwareVersionText(ZAZ_SoftwareVersion(), ZAZ_SoftwareMinorVersion(), firmware, int(sizeof firmware));
    // The cases build on each other and must keep their order: a get shows what the sets before it
    // left. Volume 30 is read again after five refused sets, and a TV type of 0.7 is stored as 0.
    // In the answers, code 1 comes with a text or number, 2 with a set's true or false, and 0 with
    // no value.
    const Case cases[] = {
        {&device, "getMacAddress", {}, "1 s00:11:22:33:44:55"},
        {&device, "getMenuLanguage", {}, "1 seng"},
        {&device, "setMenuLanguage", {text("ger")}, "2 true"},
        {&device, "getMenuLanguage", {}, "1 sger"},
        {&device, "setMenuLanguage", {text("fra")}, "2 false"},
        {&device, "setMenuLanguage", {number(3)}, "0 u"},
        {&device, "getSoftwareVersion", {}, std::string("1 s") + firmware},
        {&device, "getIPSettings", {}, "1 s{\"device\":0,\"mode\":\"dynamic\"}"},
        {&device, "getTvType", {}, "1 n1"},
        {&device, "setTvType", {number(0.7)}, "2 true"},
        {&device, "getTvType", {}, "1 n0"},
        {&device, "setVolume", {number(30)}, "2 true"},
        {&device, "getVolume", {}, "1 n30"},
        {&device, "setVolume", {number(101)}, "2 false"},
        {&device, "setVolume", {number(std::nan(""))}, "2 false"},
        {&device, "setVolume", {number(1e300)}, "2 false"},
        {&device, "setVolume", {}, "0 u"},
        {&device, "setVolume", {boolean(true)}, "0 u"},
        {&device, "getVolume", {}, "1 n30"},
        {&device, "printMsg", {text("hello")}, "1 n1"},
        {&display, "getHDMIResolution", {}, "1 n8"},
        {&display, "setHDMIResolution", {number(4)}, "2 true"},
        {&display, "getHDMIResolution", {}, "1 n4"},
        {&display, "setScartMode", {number(2)}, "2 true"},
        {&display, "getScartMode", {}, "1 n2"},
        {&display, "setDisplayFormat", {number(3)}, "2 true"},
        {&display, "getDisplayFormat", {}, "1 n3"},
        {&display, "setDisplayFormat", {number(-1e300)}, "2 false"},
    };
    for (const Case& c : cases) {
        jsplugin_value result;
        int code = c.module->call(c.method, c.arguments, result);
        EXPECT_EQ(c.answer, answerOf(code, result)) << c.method;
    }
    // Without the receiver's control every method still reads as a function; its calls fail.
    DavedBrowserDeviceControl_Register(nullptr);
    jsplugin_value result;
    // answerOf takes the value by reference, so it sees what the call wrote even though both stand
    // in one expression.
    EXPECT_EQ("0 u", answerOf(device.call("getVolume", {}, result), result));
    EXPECT_EQ("0 u", answerOf(display.call("setScartMode", {number(1)}, result), result));
    // Printing needs no control, and its argument may be a number as well as a text.
    EXPECT_EQ("1 n1", answerOf(device.call("printMsg", {number(1)}, result), result));
}

}  // namespace

