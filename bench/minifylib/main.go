// Runs tdewolff's HTML minifier as a Go library over every file of a folder, the way
// bench/compare.sh measures the node peers: the whole process is timed from outside, and this
// program times only the minify calls itself.
//
//	minifylib PRESET IN_DIR OUT_DIR [REPEATS]
//
// The time inside the calls is processor time (user and system, the garbage collector's too), as
// the engine's benchmark counts it, so that other programs on a busy machine do not inflate it;
// GOMAXPROCS=1 keeps the library on one core, as the engine benchmark is.
//
// PRESET is close (keep document tags, end tags and default attribute values; only the HTML
// minifier is registered, so scripts and style sheets stay as they are, as brv leaves them) or
// defaults (the library's HTML, CSS and JS minifiers with their own defaults). Prints one JSON
// line: input and output bytes and the median seconds spent inside the minify calls over REPEATS
// passes (the first pass also writes the outputs). A page the minifier gives up on is written as
// it came.
package main

import (
	"bytes"
	"encoding/json"
	"fmt"
	"os"
	"path/filepath"
	"regexp"
	"runtime"
	"sort"
	"strconv"
	"syscall"
	"time"

	"github.com/tdewolff/minify/v2"
	"github.com/tdewolff/minify/v2/css"
	"github.com/tdewolff/minify/v2/html"
	"github.com/tdewolff/minify/v2/js"
)

// The processor time this process has used so far.
func cpuTime() time.Duration {
	var usage syscall.Rusage
	if err := syscall.Getrusage(syscall.RUSAGE_SELF, &usage); err != nil {
		return 0
	}
	return time.Duration(usage.Utime.Nano() + usage.Stime.Nano())
}

func main() {
	runtime.GOMAXPROCS(1)
	if len(os.Args) < 4 {
		fmt.Fprintln(os.Stderr, "usage: minifylib PRESET IN_DIR OUT_DIR [REPEATS]")
		os.Exit(2)
	}
	preset, inDir, outDir := os.Args[1], os.Args[2], os.Args[3]
	repeats := 1
	if len(os.Args) > 4 {
		repeats, _ = strconv.Atoi(os.Args[4])
		if repeats < 1 {
			repeats = 1
		}
	}
	m := minify.New()
	if preset == "close" {
		m.Add("text/html", &html.Minifier{KeepDocumentTags: true, KeepEndTags: true,
			KeepDefaultAttrVals: true})
	} else {
		m.AddFunc("text/html", html.Minify)
		m.AddFunc("text/css", css.Minify)
		m.AddFuncRegexp(regexp.MustCompile("^(application|text)/(x-)?(java|ecma)script$"), js.Minify)
	}
	entries, err := os.ReadDir(inDir)
	if err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(1)
	}
	var names []string
	var inputs [][]byte
	for _, e := range entries {
		if e.Type().IsRegular() {
			data, err := os.ReadFile(filepath.Join(inDir, e.Name()))
			if err != nil {
				fmt.Fprintln(os.Stderr, err)
				os.Exit(1)
			}
			names = append(names, e.Name())
			inputs = append(inputs, data)
		}
	}
	if err := os.MkdirAll(outDir, 0o755); err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(1)
	}
	var passSeconds []float64
	inBytes, outBytes := 0, 0
	var out bytes.Buffer
	for pass := 0; pass < repeats; pass++ {
		var spent time.Duration
		for i, in := range inputs {
			out.Reset()
			start := cpuTime()
			err := m.Minify("text/html", &out, bytes.NewReader(in))
			spent += cpuTime() - start
			result := out.Bytes()
			if err != nil {
				result = in
			}
			if pass == 0 {
				inBytes += len(in)
				outBytes += len(result)
				if err := os.WriteFile(filepath.Join(outDir, names[i]), result, 0o644); err != nil {
					fmt.Fprintln(os.Stderr, err)
					os.Exit(1)
				}
			}
		}
		passSeconds = append(passSeconds, spent.Seconds())
	}
	sort.Float64s(passSeconds)
	report, _ := json.Marshal(map[string]any{"tool": "minify library", "preset": preset,
		"files": len(names), "inBytes": inBytes, "outBytes": outBytes,
		"inCallSeconds": passSeconds[len(passSeconds)/2]})
	fmt.Println(string(report))
}
