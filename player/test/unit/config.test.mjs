import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { ConfigError, isSet, parseAction, parseConfig, unscramble } from '../../src/player/config.js';
import { XmlError, parseXml } from '../../src/player/xml.js';

const tables = JSON.parse(fs.readFileSync(new URL('../../../publish/scramble-tables.json', import.meta.url), 'utf8'));

// What the publisher does: permute every full block followed by one more byte, then mask.
function scramble(bytes) {
    const out = Uint8Array.from(bytes);
    for (let i = 0; i < bytes.length - 26; i += 26) {
        for (let j = 0; j < 26; j++) out[i + tables.permutation[j]] = bytes[i + j];
    }
    return out.map((b, n) => b ^ tables.mask[n % 26]);
}

test('unscrambling undoes the publisher for every length around the block edges', () => {
    for (const length of [0, 1, 25, 26, 27, 51, 52, 53, 78, 200]) {
        const plain = Uint8Array.from({ length }, (_, i) => (i * 7 + 3) & 0xff);
        assert.deepEqual(unscramble(scramble(plain), tables), plain, `length ${length}`);
    }
});

const TOUR = `<Root>
    <System>
        <resFilePath>images.bin</resFilePath>
        <skinFilePath>images/Classic.swf</skinFilePath>
        <isAutoRunWalkLine>true</isAutoRunWalkLine>
        <isShowMap>false</isShowMap>
        <width>1024</width>
        <height>512</height>
        <panoFps>4</panoFps>
        <panoKind>Sphere</panoKind>
        <hotTipSwf />
    </System>
    <WalkLineSet>
        <WalkLine>
            <name>Hall &amp; &quot;Stairs&quot;</name>
            <Flv>
                <file>Hall/Hall.flv</file>
            </Flv>
            <initPan>30</initPan>
            <initTilt>-5.5</initTilt>
            <initFov>80</initFov>
            <lastTime>3</lastTime>
            <loop>true</loop>
            <timeStamp>100,250,400,520,</timeStamp>
            <minTilt>-90</minTilt>
            <maxTilt>90</maxTilt>
            <HotspotSet>
                <Hotspot>
                    <bounds>683,236,40,40</bounds>
                    <action>loadRoad(Garden/Garden.flv,2,1,1,60,0,60,-60,10,70)</action>
                    <textColor>255,0,0,255</textColor>
                    <textString> Garden </textString>
                    <textAlign>1</textAlign>
                    <time>0</time>
                </Hotspot>
            </HotspotSet>
        </WalkLine>
    </WalkLineSet>
    <MapSet>
        <imgPath>images/floorplan.png</imgPath>
        <LineSet>
            <Line>
                <flv>Hall/0.flv,Hall/1.flv,</flv>
                <lineColor>0,81,229,255</lineColor>
                <lineWidth>3</lineWidth>
                <KeyPointSet>
                    <KeyPoint><x>200</x><y>600</y><angle>0</angle><time>0</time></KeyPoint>
                </KeyPointSet>
            </Line>
        </LineSet>
    </MapSet>
</Root>
`;

test('a published configuration reads into plain values', () => {
    const config = parseConfig(scramble(new TextEncoder().encode(TOUR)), tables);
    assert.equal(config.system.isAutoRunWalkLine, true);
    assert.equal(config.system.isShowMap, false);
    assert.equal(config.system.panoFps, 4);
    assert.equal(config.system.panoKind, 'Sphere');
    assert.equal(config.system.flvSplitTime, 6, 'a missing value takes its default');
    const [walk] = config.walkLines;
    assert.equal(walk.name, 'Hall & "Stairs"');
    assert.equal(walk.flv, 'Hall/Hall.flv');
    assert.equal(walk.frameCount, 4);
    assert.equal(walk.initTilt, -5.5);
    assert.deepEqual(walk.timeStamps, [100, 250, 400, 520]);
    const [hotspot] = walk.hotspots;
    assert.deepEqual(hotspot.bounds, { x: 683, y: 236, width: 40, height: 40 });
    assert.equal(hotspot.textString, ' Garden ', 'captions keep their spaces');
    assert.equal(hotspot.textColor, 'rgb(255,0,0)');
    assert.equal(hotspot.action.kind, 'loadRoad');
    assert.deepEqual(config.map.lines[0].flvs, ['Hall/0.flv', 'Hall/1.flv']);
    assert.deepEqual(config.map.lines[0].keyPoints, [{ x: 200, y: 600, angle: 0, time: 0 }]);
});

test('a damaged configuration is refused with the configuration error', () => {
    const cases = {
        'cut short': TOUR.slice(0, 300),
        'not the tour root': '<Other><System/></Other>',
        'two roots': '<Root/><Root/>',
        'wrongly nested': '<Root><System></Root></System>',
        'not XML': 'PK\u0003\u0004 binary',
    };
    for (const [name, text] of Object.entries(cases)) {
        assert.throws(() => parseConfig(scramble(new TextEncoder().encode(text)), tables), ConfigError, name);
    }
    assert.throws(() => parseConfig(scramble(Uint8Array.from([0x3c, 0xff, 0xfe, 0x3e])), tables), ConfigError, 'not UTF-8');
});

test('the XML reader keeps text, entities and character references', () => {
    const root = parseXml('<?xml version="1.0"?>\n<!-- c --><a x="1"><b>&lt;&#65;&#x42;&gt;</b><c/><d><![CDATA[<raw>]]></d></a>');
    assert.equal(root.name, 'a');
    assert.deepEqual(root.children.map((c) => [c.name, c.text]), [['b', '<AB>'], ['c', ''], ['d', '<raw>']]);
    assert.throws(() => parseXml('<a>1 < 2</a>'), XmlError);
    assert.throws(() => parseXml('<a>'), XmlError);
    assert.throws(() => parseXml('text<a/>'), XmlError);
});

test('hotspot actions', () => {
    const table = [
        ['popupImage(images/chart.png)', { kind: 'popupImage', image: 'images/chart.png' }],
        ['linkURL(http://example.com/a,b,_self)', { kind: 'linkURL', url: 'http://example.com/a,b', target: '_self' }],
        ['linkURL(page.htm)', { kind: 'linkURL', url: 'page.htm', target: '_blank' }],
        ['loadRoad(Garden/1.flv,2,1,1.5,60,0,60,-60,10,70)', {
            kind: 'loadRoad', video: 'Garden/1.flv', frame: 2, time: 1.5,
            source: { pan: 60, tilt: 0, fov: 60 }, dest: { pan: -60, tilt: 10, fov: 70 },
        }],
        ['loadRoad(A, B/A, B.flv,0,1,1,6000,6000,6000,0,0,90)', {
            kind: 'loadRoad', video: 'A, B/A, B.flv', frame: 0, time: 1,
            source: { pan: 6000, tilt: 6000, fov: 6000 }, dest: { pan: 0, tilt: 0, fov: 90 },
        }],
        ['loadRoad(x.flv,1,2)', null],
        ['loadRoad(x.flv,a,1,1,0,0,0,0,0,0)', null],
        ['alert(1)', null],
        ['', null],
    ];
    for (const [source, expected] of table) assert.deepEqual(parseAction(source), expected, source);
    assert.equal(isSet(6000), false);
    assert.equal(isSet(0), true);
});
