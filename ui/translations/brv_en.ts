<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>brv::ui::TAboutForm</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本 1.14</source>
        <translation>Version 1.14</translation>
    </message>
    <message>
        <source>版权所有 (C) Brevitor 开发组</source>
        <translation>Copyright (C) The Brevitor developers</translation>
    </message>
    <message>
        <source>Brevitor 网站   </source>
        <translation>Brevitor web site   </translation>
    </message>
</context>
<context>
    <name>brv::ui::TCompareView</name>
    <message>
        <source>比较 - %1</source>
        <translation>Compare - %1</translation>
    </message>
    <message>
        <source>正在比较...</source>
        <translation>Comparing...</translation>
    </message>
    <message>
        <source>压缩前 (%1 字节)</source>
        <translation>Before (%1 bytes)</translation>
    </message>
    <message>
        <source>压缩后 (%1 字节)</source>
        <translation>After (%1 bytes)</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>White space</translation>
    </message>
    <message>
        <source>引号</source>
        <translation>Quotes</translation>
    </message>
    <message>
        <source>注释</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>%1 %2 字节</source>
        <translation>%1 %2 bytes</translation>
    </message>
    <message>
        <source>两边相同。</source>
        <translation>Both sides are the same.</translation>
    </message>
    <message>
        <source>节省: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
</context>
<context>
    <name>brv::ui::TDialogButtons</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>brv::ui::THelpErrorForm</name>
    <message>
        <source>Brevitor 帮助</source>
        <translation>Brevitor Help</translation>
    </message>
    <message>
        <source>抱歉，找不到帮助所需的 CHM 库 libchm.so.1，无法显示 Brevitor 的帮助。请安装 Debian 软件包 libchm1，例如在终端中运行 sudo apt install libchm1，或从</source>
        <translation>Sorry, the help of Brevitor cannot be shown: the CHM library it needs, libchm.so.1, was not found. Install the Debian package libchm1, for example by running sudo apt install libchm1 in a terminal, or get it from</translation>
    </message>
    <message>
        <source> 下载安装。装好后再按 F1 即可打开帮助，不必重新启动 Brevitor。</source>
        <translation> Once it is installed, press F1 again to open the help; there is no need to restart Brevitor.</translation>
    </message>
</context>
<context>
    <name>brv::ui::THelpViewer</name>
    <message>
        <source>Brevitor 帮助</source>
        <translation>Brevitor Help</translation>
    </message>
    <message>
        <source>&lt;p&gt;找不到此页: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Page not found: %1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>brv::ui::TMainForm</name>
    <message>
        <source>比较...</source>
        <translation>Compare...</translation>
    </message>
    <message>
        <source>HTML 文件 (*.htm; *.html)</source>
        <translation>HTML files (*.htm; *.html)</translation>
    </message>
    <message>
        <source>服务器端文件 (*.shtm; *.shtml; *.stm)</source>
        <translation>Server-side files (*.shtm; *.shtml; *.stm)</translation>
    </message>
    <message>
        <source>所有文件 (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>选择文件夹   </source>
        <translation>Choose a folder   </translation>
    </message>
    <message>
        <source>----完全     并且功能强大的、容易使用的日志分析器</source>
        <translation>----Completely     and a powerful, easy-to-use log analyser</translation>
    </message>
    <message>
        <source>免费</source>
        <translation>free</translation>
    </message>
    <message>
        <source>请读取更多信息在这个程序的帮助或 </source>
        <translation>Read more in this program&apos;s help or </translation>
    </message>
    <message>
        <source>请读取更多信息在这个程序的</source>
        <translation>Read more in this program&apos;s </translation>
    </message>
    <message>
        <source>帮助</source>
        <comment>the word of the sentence that the help link covers</comment>
        <translation>help</translation>
    </message>
    <message>
        <source>压缩</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>压缩文件</source>
        <translation>Compress a &amp;file</translation>
    </message>
    <message>
        <source>压缩文件夹中的文件</source>
        <translation>Compress the files of a f&amp;older</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>Fil&amp;e</translation>
    </message>
    <message>
        <source>浏览...</source>
        <comment>file</comment>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>过滤</source>
        <translation>&amp;Mask</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Fol&amp;der</translation>
    </message>
    <message>
        <source>浏览...</source>
        <comment>folder</comment>
        <translation>B&amp;rowse...</translation>
    </message>
    <message>
        <source>包含子文件夹</source>
        <translation>Include &amp;sub-folders</translation>
    </message>
    <message>
        <source>已停止，已完成 %1/%2 个文件；</source>
        <translation>Stopped after %1 of %2 files;</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>还原...</source>
        <translation>Restore...</translation>
    </message>
    <message>
        <source>预览：列表是压缩后的样子，没有写入任何文件。</source>
        <translation>Preview: the list shows what each file would become; nothing was written.</translation>
    </message>
    <message>
        <source>选择要还原的备份文件夹</source>
        <translation>Choose the backup folder to restore</translation>
    </message>
    <message>
        <source>文件夹不存在: %1</source>
        <translation>No such folder: %1</translation>
    </message>
    <message>
        <source>%1 不是备份文件夹：没有清单，名称也不以 .bak 结尾。</source>
        <translation>%1 is not a backup folder: it has no manifest, and its name does not end in .bak.</translation>
    </message>
    <message>
        <source>%1 中的清单无法读取，没有还原任何文件。</source>
        <translation>The manifest in %1 cannot be read; nothing was restored.</translation>
    </message>
    <message>
        <source>还原预览：列表是还原后的样子，还没有还原任何文件。</source>
        <translation>Restore preview: the list shows what each file would become; nothing has been restored yet.</translation>
    </message>
    <message>
        <source>没有需要还原的文件。</source>
        <translation>Nothing to restore.</translation>
    </message>
    <message>
        <source>将 %1 个文件从 %2 还原到 %3 ?</source>
        <translation>Put back %1 files from %2 into %3?</translation>
    </message>
    <message>
        <source>这个备份文件夹没有清单(由旧版本创建)：文件按相对路径还原，不检查运行后是否被改动过。</source>
        <translation>This backup folder has no manifest (an older version made it): files are put back by relative path, without checking whether they changed since the run.</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source> %1 文件已还原</source>
        <translation> %1 files restored</translation>
    </message>
    <message>
        <source>%1 个运行后被改动，未还原；%2 个失败</source>
        <translation>%1 changed since the run, not restored; %2 failed</translation>
    </message>
</context>
<context>
    <name>brv::ui::TOptionsForm</name>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>合并行</source>
        <translation>Merge lines</translation>
    </message>
    <message>
        <source>把标记和文字中的换行变成空格,使文件连成更少的行。PRE、TEXTAREA、SCRIPT 等块中的内容保持不变,页面的显示一般不受影响。
需要保留原有的行结构(例如便于阅读或比较差异)时请关闭此项。</source>
        <translation>Turns the line breaks in tags and text into blanks, so the file holds fewer lines. The content of PRE, TEXTAREA, SCRIPT and similar blocks stays as it is; what the page shows is usually not affected.
Turn this off when the original line structure must stay (to read the files or compare versions, for example).</translation>
    </message>
    <message>
        <source>去掉多余的空格字符</source>
        <translation>Remove extra white space</translation>
    </message>
    <message>
        <source>把连续的空白缩成一个,并去掉块级标记旁边和标记内部不起作用的空白。PRE 和 TEXTAREA 中的内容保持不变。
如果样式表用 white-space: pre 让其它元素保留空白,这些元素的显示会改变,此时请关闭此项。</source>
        <translation>Shrinks runs of white space to one, and removes the white space beside block tags and inside tags that has no effect. The content of PRE and TEXTAREA stays as it is.
When a style sheet uses white-space: pre to keep the white space of other elements, those elements show differently; turn this off then.</translation>
    </message>
    <message>
        <source>去掉无用的引号</source>
        <translation>Remove needless quotes</translation>
    </message>
    <message>
        <source>去掉属性值两边不需要的引号,例如 href=&quot;a.htm&quot; 变成 href=a.htm;值为空或含空白、撇号时保留引号。浏览器的显示不变。
XHTML 要求属性值带引号:页面还要交给 XML 工具处理时请关闭此项。</source>
        <translation>Removes the quotes around attribute values that need none: href=&quot;a.htm&quot; becomes href=a.htm; values that are empty or hold white space or an apostrophe keep them. What the browser shows stays the same.
XHTML wants attribute values quoted: turn this off when the pages also go to XML tools.</translation>
    </message>
    <message>
        <source>替换一些标记用较短的</source>
        <translation>Use shorter tags</translation>
    </message>
    <message>
        <source>把 STRONG、EM、STRIKE 换成较短的 B、I、S。
为 strong 和 em 写的样式规则(例如 strong { color: red })从此不再匹配,页面的外观会因此改变;屏幕阅读器也不再强调这些文字。
样式表或脚本用到这些标记时请关闭此项。</source>
        <translation>Replaces STRONG, EM and STRIKE with the shorter B, I and S.
Style rules written for strong and em (such as strong { color: red }) no longer match, so the page looks different; screen readers no longer stress those words either.
Turn this off when style sheets or scripts use these tags.</translation>
    </message>
    <message>
        <source>去掉 HTML 注释</source>
        <translation>Remove HTML comments</translation>
    </message>
    <message>
        <source>去掉 &lt;!-- ... --&gt; 注释,条件注释 &lt;!--[if IE]&gt; 也一并去掉;以 &lt;!--# 开头的服务器端包含指令以及 SCRIPT、STYLE 中的注释保留。
页面靠条件注释为某些浏览器加载样式或脚本时,请关闭此项,否则那些浏览器的显示会改变。</source>
        <translation>Removes &lt;!-- ... --&gt; comments, conditional comments such as &lt;!--[if IE]&gt; included; server-side include directives, which begin with &lt;!--#, and comments inside SCRIPT and STYLE are kept.
Turn this off when a page loads styles or scripts for some browsers through conditional comments, or those browsers will show it differently.</translation>
    </message>
    <message>
        <source>去掉 &lt;!DOCTYPE ...&gt; 标记</source>
        <translation>Remove the &lt;!DOCTYPE ...&gt; tag</translation>
    </message>
    <message>
        <source>去掉 meta 标记(分号隔开):</source>
        <translation>Remove meta tags (separated by semicolons):</translation>
    </message>
    <message>
        <source>去掉 name 属性列在右边文本框中的 META 标记,例如 keywords; generator(用分号隔开,不区分大小写)。
只有 http-equiv 而没有 name 的 META 标记不会去掉。不要列出浏览器或搜索引擎需要的名称,例如 viewport、robots。</source>
        <translation>Removes the META tags whose name attribute is listed in the text box to the right, for example keywords; generator (separated by semicolons, letters in either case).
META tags with only http-equiv and no name are never removed. Do not list names that browsers or search engines need, such as viewport or robots.</translation>
    </message>
    <message>
        <source>创建备份</source>
        <translation>Create backup</translation>
    </message>
    <message>
        <source>核对文档,显示会改变的文件不改写</source>
        <translation>Check the document; leave files whose display would change</translation>
    </message>
    <message>
        <source>改写文件之前,用 HTML5 解析器比较压缩前后的文档:渲染模式、元素和属性、显示的文字。有任何不同,文件保持原样(也不备份),在结果中列为跳过并说明原因。
它比较的是文档而不是像素:页面自己的样式表(display、white-space)或读取标记的脚本造成的差别它看不出来。</source>
        <translation>Before a file is rewritten, an HTML5 parser compares the document before and after compression: the rendering mode, the elements and attributes, the text shown. If anything differs, the file stays as it is (and is not backed up), and the results list it as skipped with the reason.
It compares the document, not pixels: differences that come from the page&apos;s own style sheets (display, white-space) or from scripts that read the markup are beyond it.</translation>
    </message>
    <message>
        <source>压缩</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>DOCTYPE 改写为 &lt;!doctype html&gt;</source>
        <translation>Write the DOCTYPE as &lt;!doctype html&gt;</translation>
    </message>
    <message>
        <source>把使页面以标准模式显示的 DOCTYPE(例如 HTML 4.01 Strict、XHTML 1.0 Strict)换成最短的 &lt;!doctype html&gt;,页面仍以标准模式显示。近乎标准模式(Transitional)和怪异模式的 DOCTYPE 保持不变。
页面还要交给按 DTD 校验的 XML 工具处理时请关闭此项。
开启文档检查时,只在检查确认页面不变的文件上使用。</source>
        <translation>Replaces a DOCTYPE that shows the page in standards mode (HTML 4.01 Strict or XHTML 1.0 Strict, for example) with the shortest one, &lt;!doctype html&gt;; the page is still shown in standards mode. An almost-standards (Transitional) or quirks-mode DOCTYPE stays as it is.
Turn this off when XML tools that validate against the DTD still read the pages.
With the document check on, it is used only where the check finds the page unchanged.</translation>
    </message>
    <message>
        <source>去掉布尔属性的值和默认属性</source>
        <translation>Remove boolean values and default attributes</translation>
    </message>
    <message>
        <source>把 checked=&quot;checked&quot; 写成 checked(disabled、selected 等布尔属性同样),并去掉只重复默认值的属性:SCRIPT 的 type=&quot;text/javascript&quot; 和 language=&quot;javascript&quot;,STYLE 和 LINK 的 type=&quot;text/css&quot;,FORM 的 method=&quot;get&quot;。
浏览器的显示和行为不变;样式表或脚本按这些属性的值选择元素(例如 input[checked=checked]、script[type])时请关闭此项。
开启文档检查时,只在检查确认页面不变的文件上使用。</source>
        <translation>Writes checked=&quot;checked&quot; as checked (and so for disabled, selected and the other boolean attributes), and removes attributes that only repeat the default: type=&quot;text/javascript&quot; and language=&quot;javascript&quot; on SCRIPT, type=&quot;text/css&quot; on STYLE and LINK, method=&quot;get&quot; on FORM.
Browsers show and do the same; turn this off when style sheets or scripts pick elements by these values (input[checked=checked], script[type]).
With the document check on, it is used only where the check finds the page unchanged.</translation>
    </message>
    <message>
        <source>去掉可省略的结束标记</source>
        <translation>Remove optional end tags</translation>
    </message>
    <message>
        <source>去掉浏览器自己会补上的结束标记:&lt;/li&gt;、&lt;/dt&gt;、&lt;/dd&gt;、&lt;/p&gt;、&lt;/option&gt;、&lt;/tr&gt;、&lt;/td&gt;、&lt;/th&gt;、&lt;/thead&gt;、&lt;/tbody&gt;、&lt;/tfoot&gt;、&lt;/head&gt;、&lt;/body&gt;、&lt;/html&gt;,只在紧跟的标记或父元素的结束使它多余时去掉。
浏览器解析出的文档不变;页面还要交给 XML 工具或按结束标记查找文字的程序处理时请关闭此项。
开启文档检查时,只在检查确认页面不变的文件上使用。</source>
        <translation>Removes the end tags that browsers supply themselves: &lt;/li&gt;, &lt;/dt&gt;, &lt;/dd&gt;, &lt;/p&gt;, &lt;/option&gt;, &lt;/tr&gt;, &lt;/td&gt;, &lt;/th&gt;, &lt;/thead&gt;, &lt;/tbody&gt;, &lt;/tfoot&gt;, &lt;/head&gt;, &lt;/body&gt;, &lt;/html&gt;, only where the next tag or the end of the parent makes them redundant.
The document browsers read stays the same; turn this off when XML tools or programs that search for end tags still read the pages.
With the document check on, it is used only where the check finds the page unchanged.</translation>
    </message>
    <message>
        <source>压缩 style 属性和样式表末尾的分号</source>
        <translation>Reduce style attributes and last semicolons</translation>
    </message>
    <message>
        <source>按 STYLE 块的规则去掉 style=&quot;...&quot; 属性中不起作用的空白和注释,并去掉 } 之前和 style 属性末尾多余的分号。
样式的效果不变;含字符引用(&amp;...;)的 style 属性保持不变。
开启文档检查时,只在检查确认页面不变的文件上使用。</source>
        <translation>Removes the white space and comments that do nothing in style=&quot;...&quot; attributes, by the rule used for STYLE blocks, and the semicolon before } and at the end of a style attribute.
The styles mean the same; a style attribute with a character reference (&amp;...;) stays as it is.
With the document check on, it is used only where the check finds the page unchanged.</translation>
    </message>
    <message>
        <source>压缩 class 属性中的空白</source>
        <translation>Collapse white space in class lists</translation>
    </message>
    <message>
        <source>把 class=&quot;...&quot; 中连续的空白缩成一个空格,并去掉两端的空白。
类名不变,样式表和脚本照常匹配;只有比较 class 属性原文的脚本才会受影响。
开启文档检查时,只在检查确认页面不变的文件上使用。</source>
        <translation>Turns each run of white space in class=&quot;...&quot; into one blank and removes it at both ends.
The class names stay the same, and style sheets and scripts match as before; only scripts that compare the attribute&apos;s raw text are affected.
With the document check on, it is used only where the check finds the page unchanged.</translation>
    </message>
    <message>
        <source>更多压缩</source>
        <translation>More reductions</translation>
    </message>
    <message>
        <source>去掉文件开头的 &lt;!DOCTYPE ...&gt; 声明。
没有这个声明,浏览器会把按标准模式编写的页面改用怪异模式(quirks mode)显示;在 52 个真实网页上测量,57.7% 的页面因此显示不同。
除非确知页面在怪异模式下显示相同,否则请保持关闭。</source>
        <translation>Removes the &lt;!DOCTYPE ...&gt; declaration at the start of the file.
Without it, browsers show a page written for standards mode in quirks mode; measured on 52 real pages, 57.7% of them then looked different.
Keep this off unless you know the pages look the same in quirks mode.</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>自动:跟随系统的语言设置。
设置了环境变量 BRV_LANG 时,以它为准。
更改在下次启动时生效。</source>
        <translation>Automatic: follows the system&apos;s language setting.
When the environment variable BRV_LANG is set, it decides.
A change applies from the next start.</translation>
    </message>
    <message>
        <source>界面语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>(下次启动时生效)</source>
        <translation>(applies from the next start)</translation>
    </message>
</context>
<context>
    <name>brv::ui::TResultsList</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Size before</translation>
    </message>
    <message>
        <source>压缩大小</source>
        <translation>Size after</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>打开所在的文件夹(&amp;F)</source>
        <translation>Open containing &amp;folder</translation>
    </message>
    <message>
        <source>复制路径(&amp;C)</source>
        <translation>&amp;Copy path</translation>
    </message>
</context>
<context>
    <name>brv::ui::TRunTexts</name>
    <message>
        <source>未指定文件夹</source>
        <translation>No folder given</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>未指定文件</source>
        <translation>No file given</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>必须指定过滤</source>
        <translation>A mask must be given</translation>
    </message>
    <message>
        <source>过滤无效</source>
        <translation>The mask is not valid</translation>
    </message>
    <message>
        <source>备份被允许</source>
        <translation>Backups are on</translation>
    </message>
    <message>
        <source>备份文件夹是</source>
        <translation>The backup folder is</translation>
    </message>
    <message>
        <source>备份被禁止</source>
        <translation>Backups are off</translation>
    </message>
    <message>
        <source>压缩文件在</source>
        <translation>Compress the files in</translation>
    </message>
    <message>
        <source>文件已压缩</source>
        <translation>files compressed</translation>
    </message>
    <message>
        <source>文件可压缩</source>
        <translation>files would be compressed</translation>
    </message>
    <message numerus="yes">
        <source>；%n 个保持原样</source>
        <translation>
            <numerusform>; %n left as it was</numerusform>
            <numerusform>; %n left as they were</numerusform>
        </translation>
    </message>
    <message>
        <source>；%1 个失败</source>
        <translation>; %1 failed</translation>
    </message>
    <message>
        <source>压缩文件</source>
        <translation>Compress the file</translation>
    </message>
    <message>
        <source>压缩中</source>
        <translation>Compressing</translation>
    </message>
    <message>
        <source>创建文件列表...</source>
        <translation>Making the file list...</translation>
    </message>
    <message>
        <source>原始大小:</source>
        <translation>Size before:</translation>
    </message>
    <message>
        <source>压缩大小:</source>
        <translation>size after:</translation>
    </message>
    <message>
        <source>比率:</source>
        <translation>ratio:</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>设置文件不是普通文件,已使用默认设置</source>
        <translation>The settings file is not a regular file; the defaults are used</translation>
    </message>
    <message>
        <source>设置文件大于 16 MB,已使用默认设置</source>
        <translation>The settings file is larger than 16 MB; the defaults are used</translation>
    </message>
    <message>
        <source>设置文件无法读取,已使用默认设置</source>
        <translation>The settings file cannot be read; the defaults are used</translation>
    </message>
</context>
<context>
    <name>brv::ui::TReasonTexts</name>
    <message>
        <source>(无)</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>压缩会改变</source>
        <translation>would change: </translation>
    </message>
    <message>
        <source>渲染模式 </source>
        <translation>rendering mode </translation>
    </message>
    <message>
        <source>声明的编码 </source>
        <translation>declared encoding </translation>
    </message>
    <message>
        <source>元素 </source>
        <translation>element at </translation>
    </message>
    <message>
        <source>属性 </source>
        <translation>attribute at </translation>
    </message>
    <message>
        <source>文字 </source>
        <translation>text at </translation>
    </message>
    <message>
        <source>注释 </source>
        <translation>comment at </translation>
    </message>
    <message>
        <source>未核对: </source>
        <translation>not checked: </translation>
    </message>
    <message>
        <source>元素嵌套 </source>
        <translation>elements nested </translation>
    </message>
    <message>
        <source> 层</source>
        <translation> deep</translation>
    </message>
    <message>
        <source> 字节，太大无法解析</source>
        <translation> bytes, too large to parse</translation>
    </message>
    <message>
        <source>;文件未改动</source>
        <translation>; left untouched</translation>
    </message>
    <message>
        <source>无法列出文件夹: </source>
        <translation>cannot list the folder: </translation>
    </message>
    <message>
        <source>含有 NUL 字节(不是 8 位文本)</source>
        <translation>holds NUL bytes (not 8-bit text)</translation>
    </message>
    <message>
        <source>压缩失败</source>
        <translation>optimizer failed</translation>
    </message>
    <message>
        <source>备份失败: </source>
        <translation>backup failed: </translation>
    </message>
    <message>
        <source>清单: </source>
        <translation>manifest: </translation>
    </message>
    <message>
        <source>备份副本在运行后被改动，未还原</source>
        <translation>backup copy changed since the run; not restored</translation>
    </message>
    <message>
        <source>备份副本缺失，未还原</source>
        <translation>backup copy missing; not restored</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>保持原样: </source>
        <translation>left as it was: </translation>
    </message>
    <message>
        <source>与此文件相同: </source>
        <translation>the same file as </translation>
    </message>
    <message>
        <source>运行后已被改动，未还原</source>
        <translation>changed since the run; not restored</translation>
    </message>
    <message>
        <source>已就地改写</source>
        <translation>replaced in place</translation>
    </message>
    <message>
        <source>运行后已被删除</source>
        <translation>deleted since the run</translation>
    </message>
    <message>
        <source>已是运行前的内容</source>
        <translation>already as before the run</translation>
    </message>
    <message>
        <source>没有错误</source>
        <translation>no error</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>拒绝访问</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>只读文件</source>
        <translation>read-only file</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>输入/输出错误</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>同名文件已存在</source>
        <translation>a file of that name already exists</translation>
    </message>
    <message>
        <source>路径过长</source>
        <translation>path too long</translation>
    </message>
    <message>
        <source>运行期间已被改动</source>
        <translation>changed during the run</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
</context>
</TS>
