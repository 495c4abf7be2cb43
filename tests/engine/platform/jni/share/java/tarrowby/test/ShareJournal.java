package tarrowby.test;

import java.util.ArrayList;
import java.util.List;

/** What the stand-in classes were asked to do, in order, for the test to read back. */
public final class ShareJournal {
    private static final List<String> entries = new ArrayList<>();
    private static int lastId = 0;

    private ShareJournal() {}

    /** Appends one entry. */
    public static synchronized void record(String entry) {
        entries.add(entry);
    }

    /** A fresh number for a new object, so entries can say which object they are about. */
    public static synchronized int nextId() {
        return ++lastId;
    }

    /** Everything recorded since the last call, oldest first; starts over, numbering included. */
    public static synchronized String[] take() {
        String[] taken = entries.toArray(new String[0]);
        entries.clear();
        lastId = 0;
        return taken;
    }
}
