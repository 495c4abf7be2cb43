// The share through the Java bridge against a real Java VM. The build runs this program twice: once
// with a bare class path, where no Android class exists, and once with the stand-in classes under
// java/ compiled onto the class path (--class-path=DIR). Runs with -Xcheck:jni, and any warning the
// VM prints fails the test that caused it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../java_vm_host.hpp"
#include "../jni_fault_injector.hpp"
#include "engine/platform/jni_locale.hpp"
#include "engine/platform/jni_share.hpp"
#include "game/frontend/share_message.hpp"
#include "game/i18n/text_table.hpp"

namespace {

using engine::platform::ShareStep;
using engine::platform::ShareTextThroughJni;
using Call = JniFaultInjector::Call;
using Failure = JniFaultInjector::Failure;

// Filled by main before the tests run and read by VmOptions when the fixture asks for its start
// options; a later change would not reach a VM that is already running.
std::string g_classPath;  // empty: nothing but the JDK's own classes

// Written out by hand rather than read from the text tables, so that the tests compare what the
// tables give with an independent copy. A change of the shipped wording has to be made here too;
// the same holds for the English text.
constexpr const char* kPolishText =
    "Polecam Ci tę grę Tarrowby na Androida:\nhttps://play.google.com/store/apps/details?id=pl.tarrowby.game";
constexpr const char* kEnglishText =
    "I recommend you Tarrowby game for "
    "Android:\nhttps://play.google.com/store/apps/details?id=pl.tarrowby.game";

// The recommendation the game shares for a device language code, from the shipped text tables.
std::string ShareMessageFor(const std::string& deviceCode) {
    // LanguageFor picks the table, so codes without a table of their own still end up at a file:
    // "de" is expected to give the English text.
    const std::string file =
        std::string(TARROWBY_TEXTS_DIR) + "/" + game::TextTable::LanguageFor(deviceCode) + ".json";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file name goes along with the contents, which Parse cannot learn from the text alone.
    return game::ShareMessage(game::TextTable::Parse(text.str(), file));
}

std::vector<std::string> VmOptions() {
    // The start language is fixed to English; a test that changes the default locale therefore
    // sets "en" again when it is done.
    std::vector<std::string> options = CheckedVmOptions("en");
    if (!g_classPath.empty())
        options.push_back("-Djava.class.path=" + g_classPath);
    return options;
}

class ShareJni : public JavaVmTest {
  protected:
    std::vector<std::string> StartOptions() const override { return VmOptions(); }
};

// --- a class path without Android ---

class ShareWithoutAndroid : public ShareJni {};

TEST_F(ShareWithoutAndroid, EndsAtTheIntentClassAndShowsNothing) {
    int activityAsks = 0;
    // Counts the requests instead of failing at once; the count runs over both languages and is
    // compared with zero after the loop.
    const engine::platform::ActivitySource activity = [&](JNIEnv*) -> jobject {
        ++activityAsks;
        return nullptr;
    };
    for (const char* language : {"pl", "en"}) {
        SCOPED_TRACE(language);
        // kCount names no JNI function and ordinals start at 1, so this pair matches no call. The
        // injector lives for one round of the loop, which keeps to the rule of one injector at a
        // time.
        JniFaultInjector injector(env_, Call::kCount, 0, Failure::kThrows);  // counts, strikes nothing
        EXPECT_EQ(ShareTextThroughJni(env_, activity, game::kShareChooserTitle, ShareMessageFor(language)),
                  ShareStep::kIntentClass);
        // The failed class lookup raises NoClassDefFoundError in the VM, so this holds only if the
        // share cleared it before returning.
        EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE);
        EXPECT_EQ(injector.liveLocalRefs(), 0);
        EXPECT_EQ(injector.strayDeletes(), 0);
    }
    EXPECT_EQ(activityAsks, 0) << "nothing past the intent class may be asked for";
}

TEST_F(ShareWithoutAndroid, NullEnvironmentEndsAtTheIntentClass) {
    // A null environment is reported as the first step, just like a missing intent class. The
    // activity source is left empty because the share has to end before it needs one.
    EXPECT_EQ(ShareTextThroughJni(nullptr, {}, "Share", kEnglishText), ShareStep::kIntentClass);
}

// --- the stand-in Android classes ---

class ShareThroughStandIns : public ShareJni {
  protected:
    void SetUp() override {
        // The base goes first because env_ is used by everything below.
        ShareJni::SetUp();
        if (env_ == nullptr)
            return;
        // Global references keep the classes loaded, and with them the method IDs below valid,
        // until TearDown. These lookups run before a test installs its injector, so they don't
        // shift the ordinals: the first GetStaticMethodID an injector sees is the share's own for
        // createChooser.
        activityClass_ = Global("tarrowby/test/StandInActivity");
        journalClass_ = Global("tarrowby/test/ShareJournal");
        ASSERT_NE(activityClass_, nullptr) << "the stand-in classes are not on the class path";
        ASSERT_NE(journalClass_, nullptr);
        current_ = env_->GetStaticMethodID(activityClass_, "current", "()Ltarrowby/test/StandInActivity;");
        take_ = env_->GetStaticMethodID(journalClass_, "take", "()[Ljava/lang/String;");
        ASSERT_NE(current_, nullptr);
        ASSERT_NE(take_, nullptr);
        // Drops whatever an earlier test left in the journal. The expected sequences begin with
        // Intent#1 each time, so the tests also rely on the numbering starting over after a take.
        TakeJournal();
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when an assertion in SetUp failed, so the environment and
        // either class may still be null here.
        if (env_ != nullptr) {
            if (activityClass_ != nullptr)
                env_->DeleteGlobalRef(activityClass_);
            if (journalClass_ != nullptr)
                env_->DeleteGlobalRef(journalClass_);
        }
        // Comes last, since the deletions above still need the environment.
        ShareJni::TearDown();
    }

    // Returns a global reference that the caller must delete, or null with no exception pending
    // when the class can't be found.
    jclass Global(const char* name) {
        jclass local = env_->FindClass(name);
        if (local == nullptr) {
            // Most JNI functions must not be called with an exception pending, and SetUp goes on
            // to look up the second class before it asserts on the first.
            env_->ExceptionClear();
            return nullptr;
        }
        auto global = static_cast<jclass>(env_->NewGlobalRef(local));
        env_->DeleteLocalRef(local);
        return global;
    }

    // The activity as the platform hands it out: a new local reference, made by a Java call.
    engine::platform::ActivitySource Activity() {
        // The call goes through the environment the share passes in, so an installed injector
        // counts it, can strike it and tracks the returned reference, which the share then has to
        // delete. The lambda captures the fixture and must not outlive the test.
        return [this](JNIEnv* env) { return env->CallStaticObjectMethod(activityClass_, current_); };
    }

    // What the stand-ins recorded since the last look.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> entries;
        // Taking also empties the journal, so two takes in a row don't return the same entries.
        auto array = static_cast<jobjectArray>(env_->CallStaticObjectMethod(journalClass_, take_));
        if (env_->ExceptionCheck() == JNI_TRUE || array == nullptr) {
            ADD_FAILURE() << "the journal could not be read";
            env_->ExceptionClear();
            return entries;
        }
        const jsize size = env_->GetArrayLength(array);
        for (jsize i = 0; i < size; ++i) {
            auto entry = static_cast<jstring>(env_->GetObjectArrayElement(array, i));
            // The characters are requested only if reading the element raised nothing. A null here
            // thus covers both failures, and the entries read so far are returned along with the
            // recorded test failure.
            const char* chars =
                env_->ExceptionCheck() == JNI_TRUE ? nullptr : env_->GetStringUTFChars(entry, nullptr);
            if (chars == nullptr) {
                ADD_FAILURE() << "journal entry " << i << " could not be read";
                env_->ExceptionClear();
                break;
            }
            // Copies the characters, because the pointer is invalid after the release on the next
            // line.
            entries.emplace_back(chars);
            env_->ReleaseStringUTFChars(entry, chars);
            // Each element read creates a new local reference. The test of many shares reads 1400
            // entries in one take, far past the VM's local capacity if they piled up.
            env_->DeleteLocalRef(entry);
        }
        env_->DeleteLocalRef(array);
        return entries;
    }

    // Sets Java's default locale to `new Locale(language)`; false if Java refused.
    bool SetDefaultLocale(const std::string& language) {
        jclass type = env_->FindClass("java/util/Locale");
        jmethodID create = env_->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
        jmethodID setDefault = env_->GetStaticMethodID(type, "setDefault", "(Ljava/util/Locale;)V");
        jstring code = env_->NewStringUTF(language.c_str());
        jobject locale = env_->NewObject(type, create, code);
        // If a lookup or the constructor raised, the setter is skipped, as it may not be called
        // with an exception pending.
        if (env_->ExceptionCheck() == JNI_FALSE)
            env_->CallStaticVoidMethod(type, setDefault, locale);
        const bool ok = env_->ExceptionCheck() == JNI_FALSE;
        // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so
        // the cleanup is the same for success and failure.
        env_->DeleteLocalRef(locale);
        env_->DeleteLocalRef(code);
        env_->DeleteLocalRef(type);
        return ok;
    }

    jclass activityClass_ = nullptr;
    jclass journalClass_ = nullptr;
    jmethodID current_ = nullptr;
    jmethodID take_ = nullptr;
};

// Every call the stand-ins see when a share of `text` goes through, in order.
std::vector<std::string> FullSequence(const std::string& text) {
    // The send intent as it appears inside the chooser: Intent#2 carries Intent#1 whole in its
    // INTENT extra, so the text shows up both in the putExtra entry and in the startActivity
    // entry.
    const std::string send =
        "Intent#1{action=android.intent.action.SEND, type=text/plain, extras={"
        "android.intent.extra.TEXT=" +
        text + "}}";
    // Seven entries, whose order matters: the failure table below takes the first `made` of them
    // as its expectation. With made = 4 that is everything up to setType, but not "activity".
    return {
        "new Intent#1",
        "Intent#1.setAction(android.intent.action.SEND)",
        "Intent#1.putExtra(android.intent.extra.TEXT, " + text + ")",
        "Intent#1.setType(text/plain)",
        "activity",
        "Intent.createChooser(Intent#1, Share)",
        "startActivity(Intent#2{action=android.intent.action.CHOOSER, type=null, extras={"
        "android.intent.extra.INTENT=" +
            send + ", android.intent.extra.TITLE=Share}})",
    };
}

TEST_F(ShareThroughStandIns, SendsTheDeviceLanguagesTextThroughTheChooser) {
    // From the Java locale to the started chooser, as the game does it on a phone.
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"pl", kPolishText},
        {"en", kEnglishText},
        {"de", kEnglishText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Done before the injector is installed, so that the references made here are not counted
        // against the code under test.
        ASSERT_TRUE(SetDefaultLocale(c.locale));
        {
            JniFaultInjector injector(env_, Call::kCount, 0, Failure::kThrows);  // counts, strikes nothing
            const std::string text = ShareMessageFor(engine::platform::LocaleLanguageFromJni(env_));
            // FullSequence spells the chooser title as "Share", so this comparison also pins the
            // value of kShareChooserTitle.
            EXPECT_EQ(ShareTextThroughJni(env_, Activity(), game::kShareChooserTitle, text),
                      ShareStep::kShown);
            EXPECT_EQ(injector.liveLocalRefs(), 0);
            EXPECT_EQ(injector.strayDeletes(), 0);
            EXPECT_EQ(injector.pinnedStrings(), 0);
        }
        // Read after the injector's scope has ended; the journal's own strings and references
        // would otherwise enter its counts.
        EXPECT_EQ(TakeJournal(), FullSequence(c.text));
    }
    // The default locale belongs to the whole VM and would carry over into later tests.
    ASSERT_TRUE(SetDefaultLocale("en"));
}

TEST_F(ShareThroughStandIns, EachFailingStepEndsThereQuietly) {
    // `made`: how many entries of the full sequence happened before the share stopped. The activity
    // source's own Java call is the first static object call; createChooser is the second.
    const struct {
        const char* name;
        Call call;
        // Counted separately for each JNI function, over the whole share. GetMethodID, for
        // example, is asked for the constructor, setAction, putExtra, setType and startActivity,
        // in that order, as 1 to 5. An extra lookup in the share, or a changed order, shifts the
        // ordinals in this table.
        int ordinal;
        Failure failure;
        ShareStep stop;
        // The struck call is not made, so it leaves no entry itself. "setType throws" strikes the
        // third object call and expects 3 entries: the new intent, setAction and putExtra.
        size_t made;
    } cases[] = {
        {"Intent class missing", Call::kFindClass, 1, Failure::kThrows, ShareStep::kIntentClass, 0},
        {"constructor missing", Call::kGetMethodID, 1, Failure::kThrows, ShareStep::kNewIntent, 0},
        {"constructor throws", Call::kNewObject, 1, Failure::kThrows, ShareStep::kNewIntent, 0},
        {"constructor gives null", Call::kNewObject, 1, Failure::kReturnsNull, ShareStep::kNewIntent, 0},
        {"ACTION_SEND missing", Call::kGetStaticFieldID, 1, Failure::kThrows, ShareStep::kSetAction, 1},
        {"ACTION_SEND throws", Call::kGetStaticObjectField, 1, Failure::kThrows, ShareStep::kSetAction, 1},
        {"ACTION_SEND null", Call::kGetStaticObjectField, 1, Failure::kReturnsNull, ShareStep::kSetAction, 1},
        {"setAction missing", Call::kGetMethodID, 2, Failure::kThrows, ShareStep::kSetAction, 1},
        {"setAction throws", Call::kCallObjectMethod, 1, Failure::kThrows, ShareStep::kSetAction, 1},
        {"EXTRA_TEXT missing", Call::kGetStaticFieldID, 2, Failure::kThrows, ShareStep::kPutExtra, 2},
        {"EXTRA_TEXT null", Call::kGetStaticObjectField, 2, Failure::kReturnsNull, ShareStep::kPutExtra, 2},
        {"text out of memory", Call::kNewStringUTF, 1, Failure::kThrows, ShareStep::kPutExtra, 2},
        {"putExtra missing", Call::kGetMethodID, 3, Failure::kThrows, ShareStep::kPutExtra, 2},
        {"putExtra throws", Call::kCallObjectMethod, 2, Failure::kThrows, ShareStep::kPutExtra, 2},
        {"type string out of memory", Call::kNewStringUTF, 2, Failure::kThrows, ShareStep::kSetType, 3},
        {"setType missing", Call::kGetMethodID, 4, Failure::kThrows, ShareStep::kSetType, 3},
        {"setType throws", Call::kCallObjectMethod, 3, Failure::kThrows, ShareStep::kSetType, 3},
        {"activity throws", Call::kCallStaticObjectMethod, 1, Failure::kThrows, ShareStep::kActivity, 4},
        {"no activity", Call::kCallStaticObjectMethod, 1, Failure::kReturnsNull, ShareStep::kActivity, 4},
        {"createChooser missing", Call::kGetStaticMethodID, 1, Failure::kThrows, ShareStep::kCreateChooser,
         5},
        {"title out of memory", Call::kNewStringUTF, 3, Failure::kThrows, ShareStep::kCreateChooser, 5},
        {"createChooser throws", Call::kCallStaticObjectMethod, 2, Failure::kThrows,
         ShareStep::kCreateChooser, 5},
        {"createChooser null", Call::kCallStaticObjectMethod, 2, Failure::kReturnsNull,
         ShareStep::kCreateChooser, 5},
        {"activity class throws", Call::kGetObjectClass, 1, Failure::kThrows, ShareStep::kStartActivity, 6},
        {"startActivity missing", Call::kGetMethodID, 5, Failure::kThrows, ShareStep::kStartActivity, 6},
        {"startActivity throws", Call::kCallVoidMethod, 1, Failure::kThrows, ShareStep::kStartActivity, 6},
    };
    const std::vector<std::string> full = FullSequence(kPolishText);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the injector's scope so that the result can be checked once the VM's
        // own function table is back.
        ShareStep stop{};
        {
            JniFaultInjector injector(env_, c.call, c.ordinal, c.failure);
            stop = ShareTextThroughJni(env_, Activity(), "Share", kPolishText);
            // Guards the table itself: an ordinal the share never gets to would strike nothing.
            EXPECT_TRUE(injector.faultReached());
            EXPECT_EQ(injector.liveLocalRefs(), 0);
            EXPECT_EQ(injector.strayDeletes(), 0);
            EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE);
        }
        // Keeps an exception that the check above has already reported from disturbing the journal
        // read and the cases that follow.
        env_->ExceptionClear();
        EXPECT_EQ(stop, c.stop);
        const std::vector<std::string> expected(full.begin(),
                                                full.begin() + static_cast<std::ptrdiff_t>(c.made));
        // This take also clears the journal, so the full comparison at the end of the round sees
        // the second share alone.
        EXPECT_EQ(TakeJournal(), expected) << "nothing may be shown, and nothing done past the failing step";

        // Runs without an injector on the same VM, so a leftover exception or half-finished state
        // from the failed share would show here.
        EXPECT_EQ(ShareTextThroughJni(env_, Activity(), "Share", kPolishText), ShareStep::kShown)
            << "a failure must leave nothing behind";
        EXPECT_EQ(TakeJournal(), full);
    }
}

TEST_F(ShareThroughStandIns, PendingExceptionEndsTheShareAndIsCleared) {
    jclass type = env_->FindClass("java/lang/RuntimeException");
    ASSERT_NE(type, nullptr);
    // ThrowNew returns 0 on success and leaves the exception pending, which is the state the share
    // is to start from.
    ASSERT_EQ(env_->ThrowNew(type, "raised before the share"), 0);
    env_->DeleteLocalRef(type);

    EXPECT_EQ(ShareTextThroughJni(env_, Activity(), "Share", kEnglishText), ShareStep::kIntentClass);
    // Checked before the journal is read, because reading it calls into Java.
    EXPECT_EQ(env_->ExceptionCheck(), JNI_FALSE);
    // No entry at all: the share stopped before it created an intent.
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(ShareTextThroughJni(env_, Activity(), "Share", kEnglishText), ShareStep::kShown);
    EXPECT_EQ(TakeJournal(), FullSequence(kEnglishText));
}

TEST_F(ShareThroughStandIns, ManySharesLeaveNoLocalReferences) {
    // A leaked reference per share would pass the local frame's capacity within a few shares, and
    // -Xcheck:jni reports that as a warning, which fails the test.
    ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
    // Failures are counted rather than asserted, so the loop always reaches PopLocalFrame and one
    // message reports the total.
    int notShown = 0;
    for (int share = 0; share < 200; ++share) {
        if (ShareTextThroughJni(env_, Activity(), "Share", kEnglishText) != ShareStep::kShown)
            ++notShown;
    }
    // Null means that no reference is carried out of the frame. The frame is popped before the
    // journal is read, so those references land in the outer one.
    env_->PopLocalFrame(nullptr);
    EXPECT_EQ(notShown, 0);
    // 200 shares of 7 entries each make 1400, so no share stopped early or did a step twice
    // unnoticed.
    EXPECT_EQ(TakeJournal().size(), 200 * FullSequence(kEnglishText).size());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed the flags it knows from argv; what remains must be this
    // program's own.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--class-path=")) {
            // Cuts at the first '=', so a path that contains one stays whole. An empty value is
            // the same as leaving the option out.
            g_classPath = arg.substr(arg.find('=') + 1);
        } else {
            std::fprintf(stderr, "unknown argument %s (use --class-path=DIR)\n", argv[i]);
            // A mistyped option ends the run before any test, instead of letting it go on with the
            // wrong class path.
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
