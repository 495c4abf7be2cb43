package tarrowby.test;

import android.content.Intent;

/** Plays the game's running activity: records what it is asked to start instead of starting it. */
public final class StandInActivity {
    private static final StandInActivity running = new StandInActivity();

    private StandInActivity() {}

    /** The running activity, as the platform hands it to native code. */
    public static StandInActivity current() {
        ShareJournal.record("activity");
        return running;
    }

    /** Where the system would show `intent`; here it is only written down, in full. */
    public void startActivity(Intent intent) {
        ShareJournal.record("startActivity(" + intent.describe() + ")");
    }
}
