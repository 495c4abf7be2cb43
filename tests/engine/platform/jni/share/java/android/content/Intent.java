package android.content;

import java.util.LinkedHashMap;
import java.util.Map;
import tarrowby.test.ShareJournal;

/**
 * Stands in for the system's intent in a desktop Java VM: it has the members the game calls, keeps
 * what it is given, and writes every call to the journal.
 */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_INTENT = "android.intent.extra.INTENT";
    public static final String EXTRA_TITLE = "android.intent.extra.TITLE";

    private final int id = ShareJournal.nextId();
    private String action;
    private String type;
    private final Map<String, Object> extras = new LinkedHashMap<>();

    public Intent() {
        ShareJournal.record("new " + this);
    }

    public Intent setAction(String action) {
        ShareJournal.record(this + ".setAction(" + action + ")");
        this.action = action;
        return this;
    }

    public Intent putExtra(String name, String value) {
        ShareJournal.record(this + ".putExtra(" + name + ", " + value + ")");
        extras.put(name, value);
        return this;
    }

    public Intent setType(String type) {
        ShareJournal.record(this + ".setType(" + type + ")");
        this.type = type;
        return this;
    }

    /** A chooser intent wrapping `target`, as the system builds one, titled `title`. */
    public static Intent createChooser(Intent target, CharSequence title) {
        ShareJournal.record("Intent.createChooser(" + target + ", " + title + ")");
        Intent chooser = new Intent(ACTION_CHOOSER);
        chooser.extras.put(EXTRA_INTENT, target);
        chooser.extras.put(EXTRA_TITLE, title);
        return chooser;
    }

    private Intent(String action) {
        this.action = action;
    }

    /** Everything the intent holds, nested intents included. */
    public String describe() {
        StringBuilder out = new StringBuilder(toString());
        out.append("{action=").append(action).append(", type=").append(type).append(", extras={");
        String separator = "";
        for (Map.Entry<String, Object> extra : extras.entrySet()) {
            Object value = extra.getValue();
            out.append(separator).append(extra.getKey()).append('=');
            out.append(value instanceof Intent ? ((Intent) value).describe() : String.valueOf(value));
            separator = ", ";
        }
        return out.append("}}").toString();
    }

    @Override
    public String toString() {
        return "Intent#" + id;
    }
}
